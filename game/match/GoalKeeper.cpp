/*
 * Moves a keeper along z to follow the ball, turns it to face the ball and knocks the ball away
 * when it comes close. Movement runs every frame from Update through Track, while clearing runs on
 * its own repeating timer through Shoot. Both reach the ball through one cached reference and both
 * stop while isFrozen is set. Goals, bombs and confusion work through flags that Update reads to
 * decide whether and where the keeper moves. A freeze and a bomb share the same timed recovery.
 */
#include "game/match/GoalKeeper.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchRules.h"
#include "game/match/Testing.h"
#include "game/state/GameConstants.h"

using engine::Vec3;

namespace {

constexpr float kConfusionSeconds = 2.0f;
// Also how long a bomb keeps the keeper out, since HitByBomb ends in Freeze.
constexpr float kFreezeSeconds = 10.0f;

}  // namespace

// The clearance check runs every 0.1 s instead of every frame, so a ball that stays in range is
// pushed about ten times a second whatever the frame rate.
void GoalKeeper::Start() {
    Ball();
    InvokeRepeating(&GoalKeeper::Shoot, 0, 0.1f);
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Add(this, &GoalKeeper::OnGoal);
        subscribed_ = true;
    }
}

void GoalKeeper::OnDestroy() {
    if (MatchEvents* events = MatchEvents::Of(); events != nullptr && subscribed_) {
        events->isGoal.Remove(this, &GoalKeeper::OnGoal);
    }
    subscribed_ = false;
}

// Searches by tag only while the reference is empty, so a ball that appears after Start is still
// picked up by a later call.
engine::Transform* GoalKeeper::Ball() {
    if (!disc) {
        if (engine::GameObject* ball = engine::Engine::Current().FindWithTag("Disc")) {
            disc = ball->transform();
        }
    }
    return disc.Get();
}

void GoalKeeper::Update() {
    // While testing is on, these values are rewritten every frame, even on a frozen keeper, and so
    // override a speed set by SetGKDifficulty.
    if (const Testing* tuning = Testing::instance(); tuning != nullptr && tuning->enableTesting) {
        gkMoveSpeed = isPlayerGk ? tuning->GkOwnSpeed : tuning->GkAiSpeed;
        gkRotateSpeed = isPlayerGk ? tuning->GkOwnRotationSpeed : tuning->GkAiRotationSpeed;
        ballShootDistance = isPlayerGk ? tuning->GkOwnShootDistance : tuning->GkAiShootDistance;
        ballShootForce = isPlayerGk ? tuning->GkOwnShootForce : tuning->GkAiShootForce;
    }
    if (isFrozen) {
        return;
    }
    const engine::Transform* ball = Ball();
    currZPos = transform().position().z;
    if (ball == nullptr) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float ballZ = ball->position().z;
    if (!goal && !bomb && !playerGkConfuseState) {
        Track(ballZ, dt);
    }
    // A confused keeper follows the mirror image of the ball: with the ball at z 2 it heads for
    // -2.
    if (isPlayerGk && playerGkConfuseState) {
        Track(-ballZ, dt);
    }
}

// Covers a share of the remaining way each frame: at speed 5 and dt 0.02 the share is 0.1, so a
// keeper at 0 heading for 2 moves to 0.2. The share is capped at 1 so that a long frame can't
// overshoot. The ball must exist, which Update checks before calling.
void GoalKeeper::Track(float targetZ, float dt) {
    const float t = engine::Clamp01(gkMoveSpeed * dt);
    // The two limits may be set in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minz, maxZ);
    const float hi = std::max(minz, maxZ);
    Vec3 p = transform().position();
    p.z += (std::clamp(targetZ, lo, hi) - p.z) * t;
    transform().SetPosition(p);
    const Vec3 b = disc->position();
    const Vec3 look{b.x - p.x, 0, b.z - p.z};
    // With the ball at the keeper's own x and z there is no direction to look in, so the rotation
    // is kept.
    if (look.SqrLength() > 1e-10f) {
        transform().SetRotation(engine::Slerp(
            transform().rotation(), engine::Quat::LookRotation(look), dt * gkRotateSpeed));
    }
}

// Without a ball the distance is huge, which reads as out of range.
float GoalKeeper::GetDistance() const {
    return disc ? engine::Distance(transform().position(), disc->position()) : 1e9f;
}

void GoalKeeper::Shoot() {
    engine::Transform* ball = Ball();
    // The repeating check runs on while the keeper is hidden: a keeper nobody sees clears
    // nothing.
    if (isFrozen || !canClear || !isActiveAndEnabled() || ball == nullptr ||
        GetDistance() >= ballShootDistance) {
        return;
    }
    engine::GameObject& ballObject = ball->gameObject();
    if (auto* body = ballObject.GetComponent<engine::Rigidbody>()) {
        // Straight away from the keeper, harder the farther it lies: a ball that has got
        // behind the keeper can be knocked on into its own net.
        body->AddForce((ball->position() - transform().position()) * ballShootForce,
                       engine::ForceMode::Impulse);
    }
    // The ball's own audio source plays the clearance; a ball without a sound stays quiet.
    if (auto* sound = ballObject.GetComponent<engine::AudioSource>();
        sound != nullptr && sound->clip()) {
        sound->Play();
    }
}

// Where goals do not stop play the flag stays unset and the keeper goes on following the ball.
void GoalKeeper::OnGoal(bool /*playerGoal*/) {
    if (MatchRules::Current().GoalsStopPlay()) {
        goal = true;
    }
}

// Rolls for confusion with a chance that rises with the difficulty: at 3 a roll of 25 misses the
// limit of 20, at 7 the same roll passes the limit of 30. A total below 1 never confuses.
void GoalKeeper::SetMyDifficulty() {
    const int a = GameConstants::GetGameDifficulty() + MatchRules::Current().KeeperConfusionBonus();
    const int r = engine::Random::Int(0, 99);
    if ((a >= 1 && a <= 5 && r < 20) || (a >= 6 && a <= 10 && r < 30) ||
        (a >= 11 && a <= 15 && r < 60) || (a >= 16 && r < 80)) {
        playerGkConfuseState = true;
    }
    Invoke(&GoalKeeper::ResetState, kConfusionSeconds);
}

void GoalKeeper::ResetState() {
    playerGkConfuseState = false;
}

// The raised speed is saved and read back by the next call, so steps add up: 3 becomes 3.5, then
// 4.
void GoalKeeper::SetGKDifficulty() {
    const float speed = GameConstants::GetGKSpeed() + 0.5f;
    gkMoveSpeed = speed;
    GameConstants::SetGKSpeed(speed);
}

void GoalKeeper::SetColliderEnabled(bool on) {
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) {
        collider->SetEnabled(on);
    }
}

// The effect flag covers only the sound cue and the ice; HitByBomb passes false because it has
// already played its own.
void GoalKeeper::Freeze(bool effect) {
    if (effect) {
        MatchEvents::CueNow(MatchCue::Freeze);
        if (MatchEffects* effects = MatchEffects::Of()) {
            effects->PlayFreezeEffect(&transform(), iceVfxPos.Get());
        }
    }
    isFrozen = true;
    StartCoroutine(UnFreeze(kFreezeSeconds));
}

engine::Routine GoalKeeper::UnFreeze(float timeToUnfreeze) {
    co_await engine::WaitForSeconds(timeToUnfreeze);
    isFrozen = false;
    bomb = false;
    SetColliderEnabled(true);
}

void GoalKeeper::HitByBomb() {
    MatchEvents::CueNow(MatchCue::Bomb);
    if (MatchEffects* effects = MatchEffects::Of()) {
        effects->PlayBombEffect(&transform());
    }
    bomb = true;
    const Vec3 p = transform().position();
    // The 90 added to y outweighs a small position, tipping the keeper's forward direction almost
    // straight up.
    transform().SetRotation(engine::Quat::LookRotation({p.x, p.y + 90, p.z}));
    // The collider stays off until UnFreeze, started by the call below, turns it on again and
    // clears the bomb flag.
    SetColliderEnabled(false);
    Freeze(false);
}
