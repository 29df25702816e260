#pragma once
// The guided first match: move, take the ball, shoot and score, slide, one step at a time with
// the coaching layer's hint hands, fill hints, gauges and instructions; then the win
// celebration, the tutorial recorded as played, and the way back to the menus, where the
// versus mode opens. The match's rules hand it the footballers, the ball, the keepers and the
// markers when the match spawns them; its step is the session's tutorialState, which the HUD,
// the footballers and the opponent read.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "game/state/SessionTypes.h"

class CoachingHud;
class HudButtonListener;
class PlayerController;

class TutorialManger : public engine::Component {
public:
    using TutorialState = ::TutorialState;

    // The texts the tutorial shows.
    static constexpr const char* kMoveText = "USE JOYSTICK TO MOVE";
    static constexpr const char* kShootText = "HOLD TO SHOOT";
    // What the pick-ball and shoot steps ask for, over the pitch.
    static constexpr const char* kPickBallText = "RUN TO THE BALL";
    static constexpr const char* kScoreText = "SHOOT INTO THE GOAL";
    static constexpr const char* kSlideText = "HOLD TO SLIDE";
    static constexpr const char* kCompletedText = "GREAT! YOU HAVE COMPLETED TUTORIAL";
    // In a window the instructions name the keys and the pad's buttons, not a joystick.
    static constexpr const char* kMoveKeysText = "ARROWS, WASD OR STICK TO MOVE";
    static constexpr const char* kShootKeysText = "HOLD J OR SPACE (PAD A) TO SHOOT";
    static constexpr const char* kSlideKeysText = "HOLD K OR L (PAD B) TO SLIDE";
    static const char* MoveText();
    static const char* ShootText();
    static const char* SlideText();

    // The tutorial's end: what was learned, and coins enough for the versus stake its end
    // leads to (a new player's 50 and these make one stake). Paid once, with the tutorial
    // recorded as played.
    static constexpr const char* kEndLayout = "TutorialEnd";
    static constexpr int kRewardCoins = 150;

    // The step now (the session's), and its name as the timeline prints it.
    static TutorialState state();
    static const char* StepName(TutorialState step);

    float leftThumbTime = 3;  // seconds from the kick-off to the first instruction
    // Seconds from a goal the step does not take to the ball back on its spot.
    static constexpr float kBallBackDelay = 1.5f;
    int powerCount = 0;  // power cards used during the tutorial

    void SetObjectsRef(engine::GameObject* player, engine::GameObject* enemy,
                       engine::GameObject* disc, engine::GameObject* gkEnemy,
                       engine::GameObject* gkPlayer, engine::GameObject* playerPool,
                       engine::GameObject* enemyPoolArrow, engine::GameObject* enemyArrowUI);
    // Finishes the tutorial at once (the skip button).
    void OnClick_CompleteTutotial();

    engine::Ref<engine::GameObject> player, enemy, disc, gkEnemy, gkPlayer, playerPool,
        enemyPoolArrow, enemyArrowUI;
    engine::Ref<engine::GameObject> skipBtn;
    engine::Ref<engine::GameObject> endPanel;  // the summary, up from the end to Continue
    // The summary's Continue: on to the menus (the versus search).
    void OnClick_Continue();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetState(TutorialState step);
    void OnKickOff();
    void OnMovement();
    void OnPickBall();
    void UponGoal(bool playerGoal);
    void OnSlideComplete();
    void OnEnemyHit() {}
    void OnPowerCardUsed();
    void OnPowerFull(int /*power*/) {}

    engine::Routine FirstInstruction();
    engine::Routine CompleteTask(float delay);
    engine::Routine ShootStep();
    engine::Routine SlideStep();
    engine::Routine EndRoutine();
    engine::Routine PowerCardStep(int count);
    engine::Routine BallBack();
    void Finish();
    void ShowSummary();
    void CelebrateGoal();

    // The joystick: on and draggable, off and hidden, or shown without taking touches.
    void SetJS(bool on);
    void ShowJoystickInert();
    void KeeperCanBlock(bool canBlock);
    void SetControl(bool on);
    void BuildSkipButton();

    HudButtonListener* Hud() const;
    CoachingHud* Coaching() const;
    PlayerController* Controller() const;

    bool started_ = false;
    bool ending_ = false;
    bool finished_ = false;
    int completionsPending_ = 0;
    // The step whose trigger has fired: one trigger per step, however often the event comes.
    TutorialState triggered_ = TutorialState::Completed;
};
