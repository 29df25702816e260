#pragma once
// The computer's footballer. It moves on the navigation mesh through its agent: chases the
// ball, takes it when close enough, runs with it to a random spot on the way to the user's
// goal and shoots at the goal. Its strength (agent speed and acceleration, shot force) is kept
// in the saved state and grows with the user's success. It fires power cards of its own on a
// timer and reacts to the user's tackles and cards.
//
// States: follow -> (ball within reach) hasDisc -> (arrived) readyToShoot -> (kick, 0.5 s)
// follow; any -> (tackle 2 s, freeze 10 s, tornado or bomb 5 s, dash 3 s) dizzy -> follow.
// The match driver keeps it and its agent disabled except during play; disabling drops the
// subscriptions, started routines and delayed calls run on.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

class Disc;

class AIControl : public engine::Component {
public:
    enum class State { follow = 0, hasDisc = 1, readyToShoot = 2, dizzy = 3 };
    enum class AnimState { WIN = 0, LOSE = 1, DRAW = 2 };

    // Its events (enemyGotBall, enemyHit, getEnemy) are the match's: MatchEvents.

    // --- settings (the template sets the ones without a default)
    float shootForce = 11;                         // from the saved state at start
    float minPossessionDistance = 0;               // the opponent takes a ball closer than this
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;  // where run-with-ball spots are drawn
    engine::Ref<engine::Transform> iceVfxPos, dizzyVfxPos;
    bool debugMode = false;  // moves the marker "pole" to each destination, keeps the path
    State currState = State::follow;
    engine::Colour lineStartColor, lineEndColor;
    engine::Ref<engine::GameObject> pole;
    // The planned path as a debug line would draw it (debug mode only).
    std::vector<engine::Vec3> line;

    // --- looked up
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> ball, playerGoal;
    engine::Ref<engine::Animator> anim;

    // --- state
    bool shouldFindPath = false;
    bool waitToShoot = false;
    engine::Vec3 moveto;
    bool stopMoving = false;  // halted: goal, time bomb, challenge control
    bool isFreezed = false;
    bool shieldIsOn = false;
    float powerTime = 15;  // seconds to the next power card
    std::vector<int> powerList;
    float maxSpeed = 3;
    float maxShootForce = 20;
    float maxAcceleration = 20;
    float speedIncFactor = 0.1f;
    float shootForceIncFactor = 0.7f;
    float accelerationIncFactor = 0.4f;
    engine::Ref<Disc> disc;
    bool enemyApproached = false;  // took the ball less than 0.5 s ago
    int hitFlag = 0;               // a time-bomb knock-down is running

    AIControl();

    bool IsFreezed() const { return isFreezed; }

    // --- movement and possession
    void SetRandomDestination();
    void CheckDistance();
    void CheckPointOnPath();
    float GetDistanceFromDisc() const;
    // Length of the agent's velocity.
    float GetSpeed() const;
    void BallIsStolen();
    void ResetApproach();

    // --- shooting
    engine::Routine Shoot();
    void AIShoot();  // the kick moment of "Kick"

    // --- for the match driver and the challenges
    void PlayAgent();
    void StopAgent();
    void Reset(bool turnOn);

    // --- reactions
    void GetHit();
    engine::Routine Dizzyoff(float timeToCure);
    void HitbyBomb();
    void GetUp();
    void GoalDone(bool isPlayerGoal);
    void PlayerWinStatus(bool playerWin);
    void PlayAnimation(AnimState state);
    void Freeze();
    void TornadoHit();
    void BombEnemy();

    // --- the opponent's own power effects
    void PowerSnatch();
    engine::Routine SetPowerShot(engine::Ref<engine::GameObject> gkPlayer);
    engine::Routine ActivateShield();

    // --- strength
    void SetAIDifficulty();
    void SetKOAIDifficulty(int roundNo);
    void SetSavedDifficulty();
    void SetPowerIndex();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    bool HoldsBall() const;
    // Drops the ball without telling the HUD.
    void ReleaseBall();
    void TakeBall();
    // Common start of the user's card hits: false when the shield turns the card away.
    bool PowerHit();
    void StopAndIdle();
    void SetBodyKinematic(bool kinematic);
    void RunPowerTimer(float dt);
    void DrawPath();

    bool strengthLoaded_ = false;
};
