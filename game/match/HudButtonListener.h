#pragma once
// The match HUD and the owner of the match result: joystick, shoot and slide hold-to-charge
// buttons, pause button, score labels, the clock with its last-10-seconds warning and extra
// time, the goal / win / lose splash, and after a decided match the pause of 3 s of real time
// before game time stops and the mode's result menu is asked for.
//
// Clock: stopped -> running (kick-off) -> stopped (goal) -> running -> warning (<= 10 s, red,
// ticking) -> zero -> extra time (level score, golden goal) or result.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Joystick;
}  // namespace engine

class HudButtonListener : public engine::Component {
public:
    static inline engine::Ref<HudButtonListener> instance;

    // --- results carried across scene loads
    static inline bool fromKOMatch = false;
    static inline bool playerWonKOMatch = false;
    static inline bool isPlayerWon = false;

    // --- events
    static inline engine::Event<> shootButtonDown;
    static inline engine::Event<> shootButtonUp;
    static inline engine::Event<> slideBtnDown;
    static inline engine::Event<> slideBtnUp;
    static inline engine::Event<bool> playerWon;  // true only for a user win
    static inline engine::Event<> vsmodeEnd;

    // --- widgets (scene references)
    engine::Ref<engine::Joystick> myJoyStick;
    engine::Ref<engine::GameObject> shootBtn, slideBtn;
    engine::Ref<engine::GameObject> freezeBtn, freezeGKBtn, powerSnatchBtn;
    engine::Ref<engine::Text> playerGoalText, enemyGoalText;
    engine::Ref<engine::Text> timePassedText;
    engine::Ref<engine::Text> extraTimeText;
    engine::Ref<engine::Image> OnGoalSplash;
    engine::SpriteRef goalImage, winImage, loseImage;
    engine::Ref<engine::GameObject> PowerCollectChest;
    engine::Ref<engine::Image> powerIcone;
    engine::Ref<engine::Text> powerName;
    engine::Ref<engine::GameObject> gameplayCanvas;
    engine::Ref<engine::GameObject> pauseBtn;
    engine::Ref<engine::Image> jsFixed, jsHandle;

    // --- match state
    bool endMatch = false;  // diagnostic: end the match now
    int playerGoals = 0;
    int enemyGoals = 0;
    float timePassed = 60;   // seconds left; the scene sets the match length
    float matchLength = 60;  // the length the clock started from
    bool calculateTime = false;
    bool extraTime = false;
    bool clockTickStarted = false;
    bool hasCalledShowSummary = false;
    int firstGoalFlag = 0;
    bool clockAnimating = false;  // the clock label's pulse (warning, freeze)

    // --- properties
    engine::Joystick* Joystick() const;
    void SetShootBtn(bool active);
    void SetSlideBtn(bool active);
    bool ShootBtnInteract() const;
    void SetShootBtnInteract(bool interactable);
    bool SlideBtnInteract() const;
    void SetSlideBtnInteract(bool interactable);
    bool SetJS() const;
    void SetSetJS(bool active);
    // Joystick axes, 0 when there is none or it is off.
    float JoystickHorizontal() const;
    float JoystickVertical() const;

    // --- button relays (bound to the on-screen buttons' press and release)
    void ShootButtonDownEvent();
    void ShootButtonUpEvent();
    void SlideButtonDownEvent();
    void SlideButtonUpEvent();

    // --- layout
    void HideUI(bool isPlayerGoal);
    void TurnOnUI();
    void SetMyJoy(bool turnOn);
    void SetGameplayCavas(bool val);
    void SwitchToShootUI();
    void SwitchToSlideUI();

    // --- clock
    void ResetMatchSettings();
    void StopTime() { calculateTime = false; }
    void StartTime() { calculateTime = true; }
    void FreezeTimerPower();
    engine::Routine FreezeTimer();

    // --- score and result
    void IncrementGoal(bool isPlayer);
    void SetGoalsMaually(int _playerGoals, int _OpponentGoals);
    void CheckLevelStatus();
    engine::Routine ShowSummary(std::string state);
    void ShowWinSummaryMenu();
    void ShowGoalSplash();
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
    void Test_End();
    void Test_Win();
    void Test_Lose();
    void Test_UnlockAllPowers();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
