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
    // Power effect templates and the confetti played at a challenge's end.
    const engine::Prefab* iceVfx = nullptr;
    const engine::Prefab* magnetEffect = nullptr;
    const engine::Prefab* dizzyVfx = nullptr;
    const engine::Prefab* ballFireVfx = nullptr;
    const engine::Prefab* shieldVfx = nullptr;
    const engine::Prefab* tornadoVfx = nullptr;
    const engine::Prefab* bombVfx = nullptr;
    engine::Ref<engine::GameObject> confetti;

    // --- spawned objects
    engine::Ref<engine::GameObject> playerInstance, enemyInstance;
    engine::Ref<engine::GameObject> player, enemy, disc;
    // The latest effect only; reads as absent once it has expired or been destroyed.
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

    // --- powers. Kinds: 0 freeze keeper, 1 magnet, 2 freeze opponent, 3 shield, 4 time
    // freeze, 5 keeper bomb, 6 tornado, 7 opponent bomb, 8 power shot. enemyUsed: the
    // opponent fired it (it lands on the user's side).
    static constexpr int kPowerKinds = 9;
    // Every power that reaches the dispatcher: its kind and whether the opponent fired it.
    static inline engine::Event<int, bool> powerInitiated;
    void PowerInitiate(int powerIndex, bool enemyPower);
    void FreezeGK(bool enemyUsed);
    void MagnetBall(bool enemyUsed);
    void FreezePlayer(bool enemyUsed);
    void ActivatePlayerShield(bool enemyUsed);
    void FreezeTime();
    void BombGK(bool enemyUsed);
    void HitTornado(bool enemyUsed);
    void BombPlayer(bool enemyUsed);
    void PowerShot(bool enemyUsed);

    // --- effects: each creates one object from its template and lets it expire.
    void PlayFreezeEffect(engine::Transform* parent, const engine::Transform* spawnPoint);
    void PlayDizzyEffect(engine::Transform* parent, const engine::Transform* spawnPoint);
    void PlayMagnetEffect(engine::Transform* parent);
    void PlayBallFireEffect();
    void PlayShieldeEffect(engine::Transform* myTransform);
    void PlayTornadOEffect(engine::Transform* aiTransform);
    void PlayBombEffect(engine::Transform* aiTransform);
    void PlayConfetti();
    void DestroyVFX();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Challenges other than 7 and 8 run without the countdown and start their own movers.
    static bool ChallengeSkipsKickOff();
    void SetMovers(bool enabled);
    // The field power-up and its HUD button are used up by these powers.
    void ClearPowerUp();
    void PlayEffect(const engine::Prefab* prefab, engine::Vec3 position, engine::Quat rotation,
                    engine::Transform* parent, float lifetime);
    void ResetMover(engine::GameObject* mover, const engine::Transform* spot);
};
