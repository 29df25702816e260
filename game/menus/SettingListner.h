#pragma once
// The settings screen (state SettingsMenu): the sound switch (one of its two buttons shows:
// "ON" while sound plays, "OFF" while muted), the team with its change, which restarts a
// knockout tournament after a confirmation, and the graphics level, applied at once. Back is the
// header's. Every third opening shows an interstitial where the ad framework runs.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/menus/SettingMenu.h"

class SettingListner : public engine::Component {
public:
    static constexpr const char* kLayout = "SettingsMenu";

    engine::Ref<engine::GameObject> soundOnBtn, soundOffBtn;
    engine::Ref<engine::Image> flagIcon;
    engine::Ref<engine::GameObject> resetAlert;
    bool isMuted = false;
    engine::Ref<engine::GameObject> screen;

    void OnClick_SoundOnBtn();   // mutes
    void OnClick_SoundOffBtn();  // unmutes
    void OnClick_ChangeTeam();
    void OnClick_ResetOK();
    void OnClick_CloseAlert();
    void OnClick_Quality(SettingMenu::MyGraphics level);

    void SoundStatus();
    // The tournament's saved bracket, round and team, cleared as one change.
    static void ClearKOData();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowQuality();
    bool leaving_ = false;
};
