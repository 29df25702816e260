#pragma once
// The spine of one match: spawns the ball and both footballers, holds them still, counts down,
// kicks off, runs the clock, freezes play on every goal and restarts it from the kick-off spots,
// and decides the result at the final whistle or at the golden goal of extra time. Other match
// components find the ball, the footballers, the keepers and the goals here, and read the
// match's phase and flags; the HUD shows the clock and the result kept here.
//
// Phases, one value with its transitions in SetPhase:
//   Spawned -> Countdown -> Playing -> (GoalPause -> Countdown -> Playing)*
//           -> ExtraTime (level at zero; the next goal wins) -> Over, or Playing -> Over.
// The ball is in play (isPlayingGame) in Playing and ExtraTime; cards are refused (noPowerUse)
// outside them, except after a goal in a mode where goals do not stop play.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchRules.h"
#include "game/match/PowerKind.h"

class FootballerBody;

class GameLogic : public engine::Component, public MatchDriver {
public:
    // The driver of the match being played, or nullptr outside a match.
    static GameLogic* instance();

    enum class Phase { Spawned, Countdown, Playing, GoalPause, ExtraTime, Over };
    Phase phase() const { return phase_; }
    // The ball is in play: from kick-off until a goal counts or the result is decided.
    bool isPlayingGame() const { return phase_ == Phase::Playing || phase_ == Phase::ExtraTime; }
    // Cards and field power-ups are refused.
    bool noPowerUse() const { return noPowerUse_; }
    // A goal trigger saw the ball cross the line: it counts only while the ball is in play.
    bool CountGoal(bool isPlayerGoal);
    // A challenge that is not played as a match puts the ball in play itself at every attempt
    // and decides when cards may be used.
    void SetPlaying() { SetPhase(Phase::Playing); }
    void SetNoPowerUse(bool refused) { noPowerUse_ = refused; }

    // --- scene references (set by the scene, only read here)
    engine::Ref<engine::Transform> playerStartPos, enemyStartPos, discStartPos;
    engine::Ref<engine::Transform> playerInsPos, enemyInsPos;
    engine::Ref<engine::GameObject> gkEnemy, gkPlayer;
    engine::Ref<engine::GameObject> playerPool, enemyPoolArrow;
    engine::Ref<engine::GameObject> playerGoal;
    engine::Ref<engine::GameObject> enemyGoalTrigger;
    engine::Ref<engine::Transform> enemyGoalPoint;
    engine::Ref<engine::Transform> playerGoalPoint;  // made at spawn when a person plays the rival
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::GameObject> playerArrowUI;
    engine::Ref<engine::GameObject> enemyArrowUI;
    engine::Ref<engine::Transform> redArea;
    const engine::Prefab* timeBomb = nullptr;
    std::vector<engine::Ref<engine::Transform>> tbPos;

    // --- spawned objects
    engine::Ref<engine::GameObject> playerInstance, enemyInstance;
    engine::Ref<engine::GameObject> player, enemy, disc;

    // --- match state (the power flags are MatchDriver's)
    float discMarginFromEnemy = 0.5f;
    // Challenge levels placed so far (each attempt places one): the view dresses each anew.
    int levelsPlaced = 0;
    int timeCounter = 3;

    // --- clock and score
    int playerGoals = 0;
    int enemyGoals = 0;
    float timePassed = 60;   // seconds left; the scene sets the match length
    float matchLength = 60;  // the length the clock started from
    bool calculateTime = false;
    bool extraTime = false;
    bool clockTickStarted = false;
    bool hasCalledShowSummary = false;
    bool endMatch = false;  // diagnostic: end the match now
    // How the clock is drawn: as usual, in its last 10 s, stopped by the time freeze, final.
    enum class ClockLook { Normal, Warning, Frozen, Final };
    ClockLook clockLook = ClockLook::Normal;

    MatchEvents& events() const;
    const MatchRules& rules() const { return MatchRules::Current(); }
    MatchEffects& effects() const;
    bool InExtraTime() const override { return extraTime; }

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
    // Where goals do not stop play (the tutorial), a goal leaves the ball in the net and play
    // paused, so that a ball resting there is not counted again; this puts the ball back on
    // its spot, still and free, and play goes on: the next goal counts. Nothing outside that
    // pause.
    void ReturnBallToPlay();
    engine::Routine StartTimer1();
    void TimeOver();
    void SetPlayerBtnStatus();
    void DelaySetup();
    void UpgradeDifficultyLevel();  // one saved event: the AI's, the keeper's and the step
    void SetPlayerGKDifficulty();
    void SpawnTimeBomb(bool onMin);

    // --- clock and result
    void ResetMatchSettings();
    void StopTime() { calculateTime = false; }
    void StartTime() { calculateTime = true; }
    void FreezeTimerPower();
    engine::Routine FreezeTimer();
    void SetGoalsMaually(int _playerGoals, int _OpponentGoals);
    // Decides the result from the score, shows it and, 3 s of real time later, the mode's
    // screen that follows.
    void CheckLevelStatus() override;
    engine::Routine ShowSummary(bool win);
    // Diagnostics: end the match now, as it stands or with a given result.
    void Test_End();
    void Test_Win();
    void Test_Lose();

    // --- powers. enemyUsed: the opponent fired it (it lands on the user's side). Every power
    // that reaches the dispatcher is announced with powerInitiated.
    void PowerInitiate(int powerIndex, bool enemyPower) override;
    void PowerInitiate(PowerKind kind, bool enemyPower);
    void FreezeGK(bool enemyUsed);
    void MagnetBall(bool enemyUsed);
    void FreezePlayer(bool enemyUsed);
    void ActivatePlayerShield(bool enemyUsed);
    void FreezeTime();
    void BombGK(bool enemyUsed);
    void HitTornado(bool enemyUsed);
    void BombPlayer(bool enemyUsed);
    void PowerShot(bool enemyUsed);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    // After every footballer has moved this frame, before the frame is drawn.
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The two footballers are solid to each other: physics alone lets the opponent, whose
    // agent moves it frame by frame, sink a third of a body into the user before it pushes.
    void KeepFootballersApart();
    // How far the user's footballer at `from` can step along `direction` before the boards or
    // a post (anything that does not move) stop it.
    float RoomBehind(engine::Vec3 from, engine::Vec3 direction) const;
    void UpgradeDifficultyNow();
    void SetPhase(Phase phase);
    void RunClock(float dt);
    void BindFootballers();
    void SetMovers(bool enabled);
    // The field power-up and its HUD button are used up by these powers.
    void ClearPowerUp();
    // The footballer a power lands on, and the one that fired it.
    FootballerBody* Victim(bool enemyUsed) const;
    FootballerBody* Caster(bool enemyUsed) const;
    void ResetMover(engine::GameObject* mover, const engine::Transform* spot);
    // Lines the footballers up for a kick-off: the side taking it stands at the ball, facing
    // the other goal, the other side back on its start spot.
    void PlaceForKickOff(bool userKicksOff);
    bool userKicksOffNext_ = true;  // the side that conceded takes the next kick-off

    Phase phase_ = Phase::Spawned;
    bool noPowerUse_ = true;
};
