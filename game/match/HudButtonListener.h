#pragma once
// The match HUD: joystick, shoot and slide hold-to-charge buttons, pause button, score labels,
// the clock with its last-10-seconds warning and extra time, the goal / win / lose splash and
// the power chest. It shows the clock and the result the match driver keeps; the buttons' press
// and release are relayed as the match's events.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/HudLayout.h"
#include "game/match/UserInput.h"

namespace engine {
class Button;
class Joystick;
}  // namespace engine

class GameLogic;

class HudButtonListener : public engine::Component, public UserInput {
public:
    // The HUD of the match being played, or nullptr.
    static HudButtonListener* instance();

    // --- widgets (scene references)
    engine::Ref<engine::Joystick> myJoyStick;
    engine::Ref<engine::GameObject> shootBtn, slideBtn;
    engine::Ref<engine::GameObject> freezeBtn, freezeGKBtn, powerSnatchBtn;
    engine::Ref<engine::Text> playerGoalText, enemyGoalText;
    engine::Ref<engine::Text> timePassedText;
    engine::Ref<engine::Text> extraTimeText;
    engine::Ref<engine::Image> OnGoalSplash;
    engine::SpriteRef goalImage, concededImage, winImage, loseImage;
    engine::Ref<engine::GameObject> PowerCollectChest;
    engine::Ref<engine::Image> powerIcone;
    engine::Ref<engine::Text> powerName;
    engine::Ref<engine::GameObject> gameplayCanvas;
    engine::Ref<engine::GameObject> pauseBtn;
    engine::Ref<engine::Image> jsFixed, jsHandle;
    engine::Ref<engine::GameObject> scoreboard, cameraBtn, cardHolder;

    // --- shown state
    int firstGoalFlag = 0;
    bool clockAnimating = false;  // the clock label's pulse (warning, freeze)

    // --- properties
    engine::Joystick* Joystick() const;
    void SetShootBtn(bool active);
    void SetSlideBtn(bool active);
    bool ShootBtnInteract() const override;
    void SetShootBtnInteract(bool interactable);
    bool SlideBtnInteract() const override;
    void SetSlideBtnInteract(bool interactable);
    bool SetJS() const;
    void SetSetJS(bool active);
    // Joystick axes, 0 when there is none or it is off.
    float JoystickHorizontal() const override;
    float JoystickVertical() const override;

    // --- button relays (bound to the on-screen buttons' press and release)
    void ShootButtonDownEvent();
    void ShootButtonUpEvent();
    void SlideButtonDownEvent();
    void SlideButtonUpEvent();

    // --- pause: the on-screen button, Esc and the pad's Start all toggle it here. Game time
    // stands still while paused, and the action buttons take no new press.
    void OnClick_PauseBtn();
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // --- layout
    // The controls' places for the current screen size, kept up to date as the window
    // changes; the camera frames the pitch into its play area.
    const HudLayout& Layout();
    void HideUI(bool isPlayerGoal);
    void TurnOnUI();
    void SetMyJoy(bool turnOn);
    void SetGameplayCavas(bool val);
    void SwitchToShootUI();
    void SwitchToSlideUI();

    // --- score and result
    void ShowWinSummaryMenu();
    // The goal banner for 1.5 s: the cheer when scored is true, the conceded one else.
    void ShowGoalSplash(bool scored = true);
    void ShowWinLoseSplash(bool playerWin);
    void DisableSplash();
    engine::Routine MatchEndAdCalling(bool playerWon);
    void ShowRateUs();
    engine::Routine PlayPlayerScoreAnim();
    engine::Routine EnemyScoreAnim();

    // --- power features
    void PowerUpDone();
    void GotFreezePlayerFeature();
    void GotFreezeGKFeature();
    void GotDashFeature();
    bool DoProvidePower();
    void OnClick_CollectPowerBtn();

    // --- diagnostics
    void Test_UnlockAllPowers();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The match's moments, as the HUD shows them.
    void OnKickOff();
    void OnGoalReaction(bool isPlayerGoal);
    void OnResult(bool win);
    void ShowScore(int playerGoals, int enemyGoals);

    void ApplyLayout();
    HudLayout layout_;
    engine::Vec2 laidOutFor_;  // the screen size the controls were placed for
    bool paused_ = false;
    bool jsMovedRaised_ = false;  // the joystick's first drag has been announced
    float timeScaleBeforePause_ = 1;
    engine::Ref<GameLogic> logic_;  // the driver whose clock is shown, looked up once
    int shownLook_ = -1;            // the clock look last drawn, as GameLogic::ClockLook
    int shownGoals_[2] = {0, 0};
};
