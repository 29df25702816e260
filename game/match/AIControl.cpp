/*
 * Runs the computer opponent as a small state machine driven by Update. In follow it chases the
 * ball; TakeBall moves it to hasDisc, arrival at the chosen spot to readyToShoot, and Shoot lets
 * go of the ball and returns it to follow. Hits and power cards put it in dizzy, which Dizzyoff
 * ends after a delay. Flags on the shared MatchDriver block possession and pause the opponent's
 * own card timer while it is under a power. Start loads the saved strength first, because the
 * knockout bonus is added on top of it.
 */
#include "game/match/AIControl.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/match/Disc.h"
#include "game/match/GoalKeeper.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchRules.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Vec3;

namespace {

// The user's goal is attacked from no nearer than this line; spots beyond it move back to
// kRetreatX so the user's keeper always sees the shot coming.
constexpr float kNearestShotX = -4.6f;
constexpr float kRetreatX = -3.0f;
// The saved power interval shrinks by one step with every difficulty step and has no floor of
// its own: 21 steps leave 15 - 21 x 0.714 = 0.006 s, the 22nd a negative value, and a wait of
// zero or less would fire a card every frame. From there on the interval stays at its last
// positive value, so the opponent never gets easier as the user keeps winning.
constexpr float kShortestPowerInterval = [] {
    float interval = GameConstants::kPowerInterval;
    // The test looks one step ahead, so the loop ends on the last value still above zero.
    while (interval - GameConstants::kPowerIntervalStep > 0) {
        interval -= GameConstants::kPowerIntervalStep;
    }
    return interval;
}();

MatchEffects* Effects() {
    return MatchEffects::Of();
}

float PowerInterval() {
    const float stored = GameConstants::GetTimeToUsePowerAI();
    return stored > 0 ? stored : kShortestPowerInterval;
}

}  // namespace

// Shoot does not call AIShoot; it is registered here under its name, and that name must stay in
// step with whatever triggers it.
AIControl::AIControl() {
    DefineOperation("AIShoot", [this] { AIShoot(); });
}

// ---------------------------------------------------------------- lifecycle

void AIControl::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        if (!events->getEnemy.Empty()) {
            events->getEnemy.Raise(&gameObject());
        }
        events->isGoal.Add(this, &AIControl::GoalDone);
        events->playerWon.Add(this, &AIControl::PlayerWinStatus);
    }
    SetBodyKinematic(false);
}

void AIControl::OnDisable() {
    // Takes off the two handlers OnEnable added, so a disabled opponent no longer reacts to goals
    // or the final result.
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Remove(this, &AIControl::GoalDone);
        events->playerWon.Remove(this, &AIControl::PlayerWinStatus);
    }
}

void AIControl::Start() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (Disc* ballDisc = disc.Get()) {
        ball = ballDisc->transform();
    }
    anim = gameObject().GetComponent<engine::Animator>();
    if (debugMode) {
        if (engine::GameObject* marker = engine::Engine::Current().Find("pole")) {
            pole = marker;
        }
    }
    // The tutorial step holds where the last tutorial stopped, in every mode.
    const TutorialState step = GameSession::Current().tutorialState;
    if (step != TutorialState::HitEnemy && step != TutorialState::SnatchCard) {
        SetRandomDestination();
    }
    currState = State::follow;
    // Must come before the extra rounds: it overwrites speed, acceleration and shoot force, and
    // would wipe out the bonus if it ran second.
    SetSavedDifficulty();
    if (const int rounds = MatchRules::Current().OpponentExtraRounds(); rounds > 0) {
        SetKOAIDifficulty(rounds);
    }
    SetPowerIndex();
}

void AIControl::Update() {
    engine::NavMeshAgent* a = agent.Get();
    // With no ball known or with stopMoving set, the whole state machine rests, but the power
    // timer below still runs.
    if (ball && !stopMoving) {
        const Vec3 velocity = a != nullptr ? a->velocity() : Vec3{};
        if (engine::Animator* animator = anim.Get()) {
            animator->SetBool("Run", velocity.Length() > 0);
        }
        // CheckDistance may switch to hasDisc here, and the next block then picks the run towards
        // goal in the same frame.
        if (currState == State::follow) {
            SetRandomDestination();
            CheckDistance();
        }
        // The flag allows one new spot per possession. Without it a fresh random target would be
        // drawn each frame and the opponent would never settle on one.
        if (currState == State::hasDisc && shouldFindPath) {
            SetRandomDestination();
            shouldFindPath = false;
        }
        if (a != nullptr && a->pathStatus() == engine::NavMeshPathStatus::PathComplete &&
            a->remainingDistance() == 0 && currState == State::hasDisc) {
            currState = State::readyToShoot;
        }
        // Shoot holds waitToShoot during its half-second pause, while the state is still
        // readyToShoot; the flag keeps further kicks from starting in that time.
        if (currState == State::readyToShoot && !waitToShoot) {
            StartCoroutine(Shoot());
        }
        if (currState == State::dizzy && a != nullptr && a->isActiveAndEnabled()) {
            a->SetStopped(true);
        }
        // Only the level part of the velocity sets the facing, so slopes do not tilt the body. At
        // a standstill there is no direction to face, and the last rotation stays.
        const Vec3 level = engine::Flat(a != nullptr ? a->velocity() : Vec3{});
        if (level.SqrLength() > 0) {
            transform().SetRotation(engine::Quat::LookRotation(level));
        }
    }
    RunPowerTimer(engine::Time::deltaTime());
}

// Counts down to the opponent's next card. The countdown pauses while the opponent is under a
// power, and an empty powerList means no card is ever drawn.
void AIControl::RunPowerTimer(float dt) {
    MatchDriver* driver = Driver();
    if (driver == nullptr) {
        return;
    }
    if (!driver->enemyIsUnderPower) {
        powerTime -= dt;
    }
    if (powerTime > 0 || powerList.empty()) {
        return;
    }
    // The timer is rearmed before the rules are asked, so a mode without opponent cards just keeps
    // cycling. PowerInterval is above zero, so the timer is too: a stored interval of 15 s and a
    // draw of 2 give 17 s.
    powerTime = PowerInterval() + static_cast<float>(engine::Random::Int(0, 3));
    const int index = powerList[static_cast<std::size_t>(
        engine::Random::Int(0, static_cast<int>(powerList.size()) - 1))];
    if (MatchRules::Current().OpponentFiresCards()) {
        driver->PowerInitiate(index, true);
    }
}

// ---------------------------------------------------------------- movement and possession

void AIControl::SetRandomDestination() {
    // Chasing needs no random spot: the target is the ball's current position, refreshed by Update
    // each frame in follow.
    if (currState == State::follow && ball) {
        moveto = ball->position();
    } else if (currState == State::hasDisc) {
        float x = engine::Random::Float(minX, maxX);
        float z = engine::Random::Float(minZ, maxZ);
        if (ball) {
            // The user's goal lies towards smaller x, so capping x at the ball's own keeps the
            // opponent from carrying it backwards.
            x = std::min(x, ball->position().x);
        }
        float y = transform().position().y;
        // The red area replaces the random spot entirely, yet still passes through the two limits
        // below.
        if (!stopMoving && MatchRules::Current().OpponentRunsToRedArea()) {
            if (const engine::Transform* area = redArea.Get()) {
                const Vec3 red = area->position();
                x = red.x;
                y = red.y;
                z = red.z;
            }
        }
        // For example, x = -5 is past the line and becomes -3, while x = -4.5 stays as drawn.
        if (x < kNearestShotX) {
            x = kRetreatX;
        }
        // The bounds are sorted first because std::clamp is undefined when the low bound exceeds
        // the high one, as it would with minZ and maxZ set the other way round.
        z = std::clamp(z, std::min(minZ, maxZ), std::max(minZ, maxZ));
        moveto = {x, y, z};
    }
    if (engine::NavMeshAgent* a = agent.Get(); a != nullptr && a->isActiveAndEnabled()) {
        a->SetDestination(moveto);
    }
    if (debugMode && pole) {
        engine::Transform& marker = pole->transform();
        marker.SetPosition({moveto.x, marker.position().y, moveto.z});
    }
    Invoke(&AIControl::CheckPointOnPath, 0.2f);
}

// Delayed arrival check queued by SetRandomDestination. It makes the same hasDisc to readyToShoot
// step as Update, and in follow it asks for a new target.
void AIControl::CheckPointOnPath() {
    if (debugMode) {
        DrawPath();
    }
    const engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr || a->pathStatus() != engine::NavMeshPathStatus::PathComplete ||
        a->remainingDistance() != 0) {
        return;
    }
    if (currState == State::hasDisc) {
        currState = State::readyToShoot;
    } else if (currState == State::follow) {
        SetRandomDestination();
    }
}

void AIControl::DrawPath() {
    const engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr) {
        return;
    }
    const std::vector<Vec3> corners = a->corners();
    // A path with fewer than two corners has no segment to draw, so the previous line is kept.
    if (corners.size() >= 2) {
        line = corners;
    }
}

float AIControl::GetDistanceFromDisc() const {
    // With no ball the distance is reported as huge, which keeps CheckDistance from granting
    // possession.
    return ball ? engine::Distance(transform().position(), ball->position()) : 1e9f;
}

float AIControl::GetSpeed() const {
    const engine::NavMeshAgent* a = agent.Get();
    return a != nullptr ? a->velocity().Length() : 0.0f;
}

// Decides possession. The ball is taken only within minPossessionDistance, with no user power shot
// running and no power on the opponent; otherwise the opponent lets go and chases, unless it is
// dizzy, which only Dizzyoff should end.
void AIControl::CheckDistance() {
    const MatchDriver* driver = Driver();
    const bool userPowerShot = driver != nullptr && driver->powerShotOn;
    const bool underPower = driver != nullptr && driver->enemyIsUnderPower;
    if (GetDistanceFromDisc() < minPossessionDistance && !userPowerShot && !underPower) {
        TakeBall();
        return;
    }
    if (currState != State::dizzy) {
        if (HoldsBall()) {
            ReleaseBall();
        }
        currState = State::follow;
    }
}

void AIControl::TakeBall() {
    Disc* ballDisc = disc.Get();
    if (ballDisc == nullptr) {
        return;
    }
    // Stays true for half a second, until ResetApproach clears it.
    enemyApproached = true;
    currState = State::hasDisc;
    shouldFindPath = true;
    TakeHold(Disc::MyOwner::ENEMY);
    if (MatchEvents* events = MatchEvents::Of()) {
        events->enemyGotBall.Raise();
    }
    Invoke(&AIControl::ResetApproach, 0.5f);
}

void AIControl::ResetApproach() {
    enemyApproached = false;
}

void AIControl::BallIsStolen() {
    if (HoldsBall()) {
        ReleaseBall();
    }
    currState = State::follow;
}

// ---------------------------------------------------------------- shooting

engine::Routine AIControl::Shoot() {
    // Shoot only plays the kick and gives up the ball; the push towards goal is in AIShoot.
    if (GameConstants::GetChallengeNo() == 4) {
        co_await engine::NextFrame();
    }
    if (HoldsBall()) {
        if (engine::Animator* animator = anim.Get()) {
            animator->SetTrigger("Kick");
        }
    }
    waitToShoot = true;
    ReleaseBall();
    // During this pause the state is not follow, so Update does not call CheckDistance and the
    // opponent cannot grab back the ball it has just released.
    co_await engine::WaitForSeconds(0.5);
    currState = State::follow;
    waitToShoot = false;
}

void AIControl::AIShoot() {
    if (GoalKeeper* keeper = userKeeper.Get()) {
        keeper->SetMyDifficulty();  // the user's keeper may be fooled by this shot
    }
    MatchEvents::CueNow(MatchCue::Kick);
    if (!playerGoal) {
        return;
    }
    const Vec3 goal = playerGoal->position();
    const Vec3 p = transform().position();
    // Height is dropped so the opponent turns on the spot without leaning; the length check avoids
    // a look direction of zero.
    const Vec3 level{goal.x - p.x, 0, goal.z - p.z};
    if (level.Length() > 1e-5f) {
        transform().SetRotation(engine::Quat::LookRotation(level));
    }
    const Disc* ballDisc = disc.Get();
    engine::Rigidbody* ballBody = ballDisc != nullptr ? ballDisc->rb.Get() : nullptr;
    if (ballBody == nullptr || (goal - p).Length() < 1e-5f) {
        return;
    }
    // Aimed from where the ball lies: it rides up to 1.6 m ahead of the opponent and, after a
    // turn, to one side, and a push along the opponent's own line to goal then misses wide.
    const Vec3 toGoal = goal - ballBody->position();
    const float distance = toGoal.Length();
    if (distance >= 1e-5f) {
        // Dividing by the distance makes the impulse equally strong from anywhere: with a force of
        // 10 and a goal 5 m away, the 5 m vector is scaled by 2 and has length 10.
        ballBody->AddForce(toGoal * (shootForce / distance), engine::ForceMode::Impulse);
        engine::Log::Debug(
            engine::Str("opponent shot from ", distance, " m at ", engine::Time::time(), " s"));
    }
}

// ---------------------------------------------------------------- for the driver

void AIControl::SetBodyKinematic(bool kinematic) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(kinematic);
    }
}

// Undoes StopAgent. The agent is looked up on the object when the cached reference is empty, so
// this also works before Start has filled it.
void AIControl::PlayAgent() {
    if (engine::NavMeshAgent* a =
            agent ? agent.Get() : gameObject().GetComponent<engine::NavMeshAgent>()) {
        a->SetEnabled(true);
        a->SetStopped(false);
    }
    stopMoving = false;
    SetBodyKinematic(false);
}

// Halts movement in three places: stopMoving rests the state machine, the disabled agent stops
// steering, and the kinematic body no longer answers to forces.
void AIControl::StopAgent() {
    stopMoving = true;
    if (engine::NavMeshAgent* a =
            agent ? agent.Get() : gameObject().GetComponent<engine::NavMeshAgent>()) {
        a->SetEnabled(false);
    }
    SetBodyKinematic(true);
}

// Switches the component itself, unlike StopAgent, which switches the agent. currState and the
// power timer are not touched here, so a caller that needs them fresh must set them.
void AIControl::Reset(bool turnOn) {
    if (engine::Animator* animator =
            anim ? anim.Get() : gameObject().GetComponent<engine::Animator>()) {
        animator->SetBool("Run", false);
        animator->ResetTrigger("Idle");
        animator->SetTrigger("Idle");
    }
    stopMoving = !turnOn;
    SetEnabled(turnOn);
    SetBodyKinematic(!turnOn);
}

// ---------------------------------------------------------------- reactions

void AIControl::GetHit() {
    // A tackle has no effect during a power or behind a shield; otherwise its two-second Dizzyoff
    // would cut short a longer one, such as the ten seconds of Freeze.
    const MatchDriver* driver = Driver();
    if ((driver != nullptr && driver->enemyIsUnderPower) || shieldIsOn) {
        return;
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Hit");
    }
    if (MatchEvents* events = MatchEvents::Of()) {
        events->enemyHit.Raise();
    }
    MatchEvents::CueNow(MatchCue::EnemyHit);
    ReleaseBall();
    currState = State::dizzy;
    if (MatchEffects* effects = Effects()) {
        effects->PlayDizzyEffect(&transform(), dizzyVfxPos.Get());
    }
    StartCoroutine(Dizzyoff(2));
}

// Common end of each daze and power: returns to follow, lets the agent move, and clears
// enemyIsUnderPower, which restarts the card timer and allows possession again.
engine::Routine AIControl::Dizzyoff(float timeToCure) {
    co_await engine::WaitForSeconds(timeToCure);
    currState = State::follow;
    if (engine::NavMeshAgent* a = agent.Get(); a != nullptr && a->isActiveAndEnabled()) {
        a->SetStopped(false);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
    if (MatchDriver* driver = Driver()) {
        driver->enemyIsUnderPower = false;
    }
    isFreezed = false;
}

// Only sets the state and its end. It does not ask about the shield, release the ball or mark the
// opponent as under power.
void AIControl::Daze(float seconds) {
    currState = State::dizzy;
    StartCoroutine(Dizzyoff(seconds));
}

// A goal by the user is a loss for this side, hence the LOSE animation. stopMoving then stays set
// until PlayAgent or Reset(true) clears it.
void AIControl::GoalDone(bool isPlayerGoal) {
    if (!MatchRules::Current().GoalsStopPlay()) {
        return;
    }
    stopMoving = true;
    PlayAnimation(isPlayerGoal ? AnimState::LOSE : AnimState::WIN);
    SetBodyKinematic(true);
}

void AIControl::PlayerWinStatus(bool playerWin) {
    PlayAnimation(playerWin ? AnimState::LOSE : AnimState::WIN);
}

void AIControl::PlayAnimation(AnimState state) {
    PlayEndAnimation(state == AnimState::WIN);
}

// Shared entry for Freeze, TornadoHit and BombEnemy. False means the shield held and nothing was
// changed, so the caller must return before any cue, effect or Dizzyoff. After true the caller
// must start Dizzyoff, or the opponent stays dizzy and under power.
bool AIControl::PowerHit() {
    if (shieldIsOn) {
        return false;
    }
    if (MatchDriver* driver = Driver()) {
        driver->enemyIsUnderPower = true;
    }
    currState = State::dizzy;
    ReleaseBall();
    return true;
}

void AIControl::Freeze() {
    if (!PowerHit()) {
        return;
    }
    MatchEvents::CueNow(MatchCue::Freeze);
    if (MatchEffects* effects = Effects()) {
        effects->PlayFreezeEffect(&transform(), iceVfxPos.Get());
    }
    isFreezed = true;
    StartCoroutine(Dizzyoff(10));
}

void AIControl::TornadoHit() {
    if (!PowerHit()) {
        return;
    }
    MatchEvents::CueNow(MatchCue::Tornado);
    if (MatchEffects* effects = Effects()) {
        effects->PlayTornadOEffect(&transform());
    }
    // Comes before the trigger so that the tornado animation is the last one asked for, not the
    // idle one.
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Tornado");
    }
    StartCoroutine(Dizzyoff(5));
}

void AIControl::BombEnemy() {
    if (!PowerHit()) {
        return;
    }
    MatchEvents::CueNow(MatchCue::Bomb);
    if (MatchEffects* effects = Effects()) {
        effects->PlayBombEffect(&transform());
    }
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("BombFall");
    }
    StartCoroutine(Dizzyoff(5));
}

// ---------------------------------------------------------------- own powers

void AIControl::PowerSnatch() {
    // The hold is taken only when the pull succeeded; otherwise possession stays as it was.
    if (PullBall(Disc::MyOwner::ENEMY)) {
        TakeHold(Disc::MyOwner::ENEMY);
    }
}

// For ten seconds GetHit and PowerHit turn away at their first check.
engine::Routine AIControl::ActivateShield() {
    shieldIsOn = true;
    co_await engine::WaitForSeconds(10);
    shieldIsOn = false;
}

// Takes the given keeper's collider out of play for six seconds and marks the user as under power,
// then restores both.
engine::Routine AIControl::SetPowerShot(engine::Ref<engine::GameObject> gkPlayer) {
    if (engine::GameObject* keeper = gkPlayer.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            collider->SetEnabled(false);
        }
    }
    if (MatchDriver* driver = Driver()) {
        driver->enemyPowerShot = true;
        driver->playerIsUnderPower = true;
    }
    co_await engine::WaitForSeconds(6);
    // The driver and the keeper are fetched again after the wait, since either may have gone in
    // those six seconds and a pointer kept from before could dangle.
    if (MatchDriver* driver = Driver()) {
        driver->enemyPowerShot = false;
        Log::Debug("playerIsUnderPower falsing");
        driver->playerIsUnderPower = false;
    }
    if (engine::GameObject* keeper = gkPlayer.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            collider->SetEnabled(true);
        }
    }
}

// ---------------------------------------------------------------- strength

void AIControl::SetSavedDifficulty() {
    if (engine::NavMeshAgent* a =
            agent ? agent.Get() : gameObject().GetComponent<engine::NavMeshAgent>()) {
        a->SetSpeed(GameConstants::GetAgentSpeed());
        a->SetAcceleration(GameConstants::GetAgentAcceleration());
    }
    shootForce = GameConstants::GetAgentShootForce();
    // Tells SetAIDifficulty that the strength now in use comes from the save.
    strengthLoaded_ = true;
}

// Raises the opponent's strength by one step and saves it for later matches.
void AIControl::SetAIDifficulty() {
    // An upgrade before the first kick-off must build on the saved strength, not on the
    // template's agent values.
    if (!strengthLoaded_) {
        SetSavedDifficulty();
    }
    engine::NavMeshAgent* a =
        agent ? agent.Get() : gameObject().GetComponent<engine::NavMeshAgent>();
    float speed = a != nullptr ? a->speed() : GameConstants::GetAgentSpeed();
    float acceleration = a != nullptr ? a->acceleration() : GameConstants::GetAgentAcceleration();
    // The limit is tested before the step, so a value just below it may end slightly above: with a
    // limit of 8 and a step of 0.5, 7.9 becomes 8.4 and then stays.
    if (speed < maxSpeed) {
        speed += speedIncFactor;
    }
    if (shootForce < maxShootForce) {
        shootForce += shootForceIncFactor;
    }
    if (acceleration < maxAcceleration) {
        acceleration += accelerationIncFactor;
    }
    if (a != nullptr) {
        a->SetSpeed(speed);
        a->SetAcceleration(acceleration);
    }
    GameConstants::SetAgentSpeed(speed);
    GameConstants::SetAgentShootForce(shootForce);
    GameConstants::SetAgentAcceleration(acceleration);
}

// Adds the given number of steps at once for this match only; nothing is written to the save. With
// no cached agent it leaves the shoot force alone too.
void AIControl::SetKOAIDifficulty(int roundNo) {
    engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr) {
        return;
    }
    const auto round = static_cast<float>(roundNo);
    if (a->speed() < maxSpeed) {
        a->SetSpeed(a->speed() + speedIncFactor * round);
    }
    if (shootForce < maxShootForce) {
        shootForce += shootForceIncFactor * round;
    }
    if (a->acceleration() < maxAcceleration) {
        a->SetAcceleration(a->acceleration() + accelerationIncFactor * round);
    }
}

// Picks the card indices RunPowerTimer draws from: three different ones out of m, or all of them
// when m is three or less.
void AIControl::SetPowerIndex() {
    const int m = GameConstants::GetMaxPowerCollection();
    powerList.clear();
    // Redrawing until three differ can only end when three exist; with m = 2 that loop would run
    // forever. With m = 0 the list stays empty and no card is fired.
    if (m > 3) {
        while (powerList.size() < 3) {
            const int index = engine::Random::Int(0, m - 1);
            if (std::find(powerList.begin(), powerList.end(), index) == powerList.end()) {
                powerList.push_back(index);
            }
        }
    } else {
        for (int i = 0; i < m; ++i) {
            powerList.push_back(i);
        }
    }
    powerTime = PowerInterval();
}
