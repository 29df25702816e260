#pragma once
// The eight skill challenges, played in the match scene: it places the footballers and the
// ball for the current challenge and objective, puts the objective's level (its props) on the
// pitch, switches the HUD's controls, shows the objective panel and the instructions, decides
// success from the match's events, counts failed attempts, and runs the end routine that
// reloads the attempt in place or opens the result screen. Made by the challenges' rules when
// the match spawns its footballers; it publishes itself in the session and goes with the scene.
//
// Per attempt: endChallengeCalled false -> true once an outcome is decided (the props and the
// HUD check it, so at most one end routine runs per attempt). Per challenge: attemptsCount
// counts failures across its objectives; the third opens the lose panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/modes/ChallengeScriptable.h"

class GameLogic;
class HudButtonListener;
class PlayerController;
class AIControl;
class Disc;
class CoachingHud;

class ChallengeController : public engine::Component {
public:
    using EndPoint = ChallengeScriptable::EndPoint;
    enum class PanelAnimationState { LeftSide = 0, BottomSide = 1 };

    // The live controller of the match being played, or nullptr.
    static ChallengeController* instance();
    // The saved side of challenge number's last objective won: the next number, and the reward
    // its result screen pays recorded as owed, in one write.
    static void RecordWin(int number);

    // --- state
    bool endChallengeCalled = false;  // an outcome of this attempt is decided
    bool summaryMenu = false;         // a result screen is open; the end routine waits
    int challengeNo = -1;             // copied from the saved number at each load
    int objectiveNo = 0;
    int attemptsCount = 0;
    int totalBoxPile = 0, pileHit = 0;
    int cardFlag = 0, scoreFlag = 0;
    bool totalChallengeCompleted = false;
    bool shouldSendStartedLog = false;
    float loadTime = 3;
    engine::Ref<engine::GameObject> level;
    engine::Ref<engine::GameObject> player, opponent, ball;

    // --- HUD pieces: the challenge's own (built with the controller under the match HUD)...
    engine::Ref<engine::GameObject> coverPanel, objectivePanel, continueBtn, currentObjBtn;
    engine::Ref<engine::Text> objectiveText, objectiveTitle, cardInstrTxt;
    engine::Ref<engine::GameObject> attemptHUD;
    engine::Ref<engine::Text> attemptsCountText;
    engine::Ref<engine::GameObject> blackScreen, test_CompObjBtn;
    engine::Ref<engine::GameObject> oppGoalBlock, playerGoalBlock;
    engine::Ref<engine::Transform> redAreaPoint;  // the current objective's red area
    // ...and the coaching layer's, shared with the tutorial: the hint hands with their labels,
    // the fill hints, the gauges on the footballer, the instruction panel and the marker arrow
    engine::Ref<CoachingHud> coaching;

    // --- the definitions: slot n is challenge n, empty where its file was refused
    const ChallengeScriptable* Definition(int n) const;
    const ChallengeScriptable* Current() const { return Definition(challengeNo); }
    // Replaces the set (tests).
    void SetDefinitions(ChallengeScriptable::Set set);

    // --- operations
    // The end point of the saved challenge; ArriveAtPoint above 7 or for a refused file.
    EndPoint GetEndPoint() const;
    void BoxPileHit();
    void ChallengeCompleted();
    void UpdateForNextChallenge();
    void EndChallenge(bool success);
    void ResetChallangeData(bool fromWin);
    engine::Transform* GetRedArea() const { return redAreaPoint.Get(); }
    void OnClick_Continue();
    void OnClick_CurrentObjBtn();
    void OnClick_TestSuccessBtn() { ChallengeCompleted(); }

    // What the screen shows, for the bot and the tests.
    bool ObjectivePanelOpen() const;
    bool Loaded() const { return loaded_; }
    int attempt() const { return attemptsCount + 1; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // --- event handlers
    void OnEndPoint();
    void PlayerHasBall();
    void OnBallShot();
    void OnGoal(bool isPlayerGoal);
    void OnSlideComplete();
    void OnPowerCardUsed();
    void OnEnemyHit();
    void OnEnemyGotBall();

    void Initialize();
    void LoadObjective();
    void PlaceLevel(const ChallengeScriptable& definition);
    void PlaceFootballers(const ChallengeScriptable& definition);
    engine::Routine PanelRoutine(bool show, bool fromButton);
    void SetupChallenge();
    void DisableChallengeUI();
    void ArrowAndPanel(bool show, const std::string& text, engine::GameObject* target);
    void SliderDisplay(bool show, bool shotGauge);
    void ShootHint(bool show);
    void SlideHint(bool show);
    void CompleteAfter(float seconds);
    void Complete();
    void RefillMessage();
    engine::Routine Challenge2Routine(int objective);
    engine::Routine Challenge4Routine(int objective);
    engine::Routine EndRoutine(bool success);
    void Reload();
    void AdAfterChallenge();
    bool OpenSummary();
    void TellAttempt(const char* outcome) const;
    void ShowAttempts();
    bool SkipRefused();

    GameLogic* Logic() const;
    HudButtonListener* Hud() const;
    PlayerController* User() const;
    AIControl* Ai() const;
    Disc* BallDisc() const;

    ChallengeScriptable::Set definitions_;
    bool haveDefinitions_ = false;
    bool loaded_ = false;
    bool published_ = false;
    bool slideHintDone_ = false;
    bool told_ = false;  // the outcome of this attempt is in the story
    bool endRunning_ = false;
    bool startedAsMatch_ = false;  // the scene was loaded for the final, with kick-off and clock //
                                   // the end routine of this attempt has started
};
