#pragma once
// The spine of one match: spawns the ball and both footballers, holds them still, counts down,
// kicks off, freezes play on every goal and restarts it from the kick-off spots, and stops play
// at the final whistle. Other match components find the ball, the footballers, the keepers and
// the goals here, and read the shared match flags.
//
// Phases: Spawned -> Countdown -> Playing -> (Goal pause -> Restart -> Countdown -> Playing)*
//         -> Over, or Playing -> Extra time -> Over. isPlayingGame and noPowerUse mark them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/modes/TutorialManger.h"

class GameLogic : public engine::Component {
public:
    static inline engine::Ref<GameLogic> instance;
    // The goal event; isPlayerGoal is true when the user's side scored. Raised only by the
    // goal triggers.
    static inline engine::Event<bool> isGoal;
    // The ball is in play: set at kick-off, cleared by a goal trigger the instant it counts.
    static inline bool isPlayingGame = false;

    // --- scene references (set by the scene, only read here)
    engine::Ref<engine::Transform> playerStartPos, enemyStartPos, discStartPos;
    engine::Ref<engine::Transform> playerInsPos, enemyInsPos;
    engine::Ref<engine::GameObject> gkEnemy, gkPlayer;
    engine::Ref<engine::GameObject> playerPool, enemyPoolArrow;
    engine::Ref<engine::GameObject> playerGoal;
    engine::Ref<engine::GameObject> enemyGoalTrigger;
    engine::Ref<engine::Transform> enemyGoalPoint;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::GameObject> playerArrowUI;
    engine::Ref<engine::GameObject> enemyArrowUI;
    engine::Ref<engine::Transform> redArea;
    engine::Ref<TutorialManger> tutorialManger;
    const engine::Prefab* timeBomb = nullptr;
    std::vector<engine::Ref<engine::Transform>> tbPos;

    // --- spawned objects
    engine::Ref<engine::GameObject> playerInstance, enemyInstance;
    engine::Ref<engine::GameObject> player, enemy, disc;
    engine::Ref<engine::GameObject> vfxInstance;

    // --- match state
    float discMarginFromEnemy = 0.5f;
    bool playerIsUnderPower = false;
    bool enemyIsUnderPower = false;
    bool isPowerUpInScene = false;
    int timeCounter = 3;
    bool noPowerUse = true;
    bool powerShotOn = false;
    bool enemyPowerShot = false;

    GameLogic();

    engine::Transform* RedArea() const { return redArea.Get(); }
    engine::GameObject* GetPlayer() const { return player.Get(); }
    engine::GameObject* GetEnemy() const { return enemy.Get(); }
    engine::GameObject* GetDisc() const { return disc.Get(); }
    engine::GameObject* GetPlayerGoal() const { return playerGoal.Get(); }
    engine::Transform* GetEnemyGoalPoint() const { return enemyGoalPoint.Get(); }
    bool LoadingCanvas() const { return static_cast<bool>(loadingCanvas); }
    void SetLoadingCanvas(bool on);

    void SpawnPlayers();
    void SetFalse();
    engine::Routine StartTimer(float time);
    void GameStarted();
    void ResetAfterGoal(bool isPlayerGoal);
    engine::Routine StartTimer1();
    void TimeOver();
    void SetPlayerBtnStatus();
    void DelaySetup();
    void UpgradeDifficultyLevel();
    void SetPlayerGKDifficulty();
    void SpawnTimeBomb(bool onMin);
    // Applies power card powerIndex (0..8) for the user's side or, with enemyPower, for the
    // opponent's. NOT BUILT YET: the power cards come later; until then the opponent's timed
    // cards land here and do nothing.
    void PowerInitiate(int powerIndex, bool enemyPower);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Challenges other than 7 and 8 run without the countdown and start their own movers.
    static bool ChallengeSkipsKickOff();
    void SetMovers(bool enabled);
    void ResetMover(engine::GameObject* mover, const engine::Transform* spot);
};
