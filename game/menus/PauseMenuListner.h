#pragma once
// The pause screen over a match (states PauseMenu and VSModePauseMenu): resume, restart and
// home. Outside versus the match stands still behind it; a versus match runs on, and closes
// the screen when it ends. Opened by the header's pause button, the HUD's, Esc, a controller's
// Start and the window losing focus, all through PauseMatch.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class PauseMenuListner : public engine::Component {
public:
    static constexpr const char* kLayout = "PauseMenu";

    engine::Ref<engine::GameObject> restartBtn, homeBtn, backPanel, freeCardBtn;
    engine::Ref<engine::Text> homeBtnText, headingText;
    bool vsMatchEnded = false;
    engine::Ref<engine::GameObject> screen;

    // Opens the mode's pause screen (nothing while one is up); true when one opened.
    static bool PauseMatch();
    // The HUD's pause button, Esc and Start: resume when the screen is up, else open it over a
    // match that is being played (nothing during the result).
    static void PauseOrResume();
    // Back to the paused match from a screen opened over it (the free-try offer): time runs,
    // the HUD, the ambience and the clock's tick come back.
    static void ResumeMatch();
    // The pause screen that is up, or nullptr.
    static PauseMenuListner* Current();

    void OnClick_ResumeBtn();
    void OnClick_RestartBtn();
    void OnClick_HomeBtn();
    // The free-try offer: the match stays paused under it and resumes when it closes.
    void OnClick_FreeCardBtn();
    void DelayRestart();
    void OnVSModeEnd();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StackButtons();
    bool leaving_ = false;     // one button's way out at a time
    bool toFreeCard_ = false;  // left for the free-try offer: the match is still paused
    bool subscribed_ = false;
};
