/*
 * Carries out what both footballers share: holding the ball, the bomb knock-down, the magnet and
 * the end animations. Possession lives in the Disc's two records, which TakeHold and ReleaseBall
 * change together. HitbyBomb stuns the body and GetUp, four seconds later, undoes it.
 */
#include "game/match/FootballerBody.h"

#include <string>

#include "engine/core/Random.h"

MatchEvents* FootballerBody::Match() const {
    if (!match_) {
        match_ = MatchEvents::Of();
    }
    return match_.Get();
}

MatchDriver* FootballerBody::Driver() const {
    const MatchEvents* events = Match();
    return events != nullptr ? events->driver() : nullptr;
}

bool FootballerBody::HoldsBall() const {
    const Disc* ballDisc = disc.Get();
    return ballDisc != nullptr && ballDisc->owner.Get() == &gameObject();
}

void FootballerBody::ReleaseBall() {
    // Only the holder may clear the records, so a stun on one footballer leaves the rival's ball
    // alone.
    if (Disc* ballDisc = disc.Get(); ballDisc != nullptr && HoldsBall()) {
        ballDisc->owner.Reset();
        ballDisc->myOwner = Disc::MyOwner::Null;
    }
}

void FootballerBody::TakeHold(Disc::MyOwner side) {
    if (Disc* ballDisc = disc.Get()) {
        ballDisc->owner = gameObject();
        ballDisc->myOwner = side;
    }
}

void FootballerBody::StopAndIdle() {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("Run", false);
        animator->ResetTrigger("Idle");
    }
}

void FootballerBody::PlayEndAnimation(bool win) {
    engine::Animator* animator = anim.Get();
    if (animator == nullptr) {
        return;
    }
    animator->SetBool("Run", false);
    animator->ResetTrigger("Idle");
    const int n = engine::Random::Int(1, 2);
    animator->SetTrigger((win ? "Victory" : "Defeat") + std::to_string(n));
}

void FootballerBody::HitbyBomb() {
    if (shieldIsOn) {
        return;
    }
    StopAndIdle();
    // A second bomb during the knock-down stops here, so no second GetUp is queued and the four
    // seconds are not extended.
    if (hitFlag != 0) {
        return;
    }
    DropBallOnHit();
    stopMoving = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Bomb");
    }
    Invoke(&FootballerBody::GetUp, 4.0f);
    hitFlag = 1;
}

void FootballerBody::GetUp() {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
    stopMoving = false;
    shieldIsOn = false;
    hitFlag = 0;
}

bool FootballerBody::PullBall(Disc::MyOwner side) {
    Disc* ballDisc = disc.Get();
    // Only myOwner is asked: with the ball already PLAYER, PullBall(PLAYER) changes nothing and
    // returns false; a free ball, Null, is still pulled.
    if (ballDisc == nullptr || ballDisc->myOwner == side) {
        return false;
    }
    ballDisc->NullDiscForces();
    // Clears both records and raises owenerIsNull, so the HUD hears of it, unlike with
    // ReleaseBall.
    ballDisc->NullBallOwner();
    // To the feet at carrying height: at the footballer's own origin the ball would sit half
    // in the ground.
    const engine::Vec3 p = transform().position();
    ballDisc->transform().SetPosition({p.x, ballDisc->startYPos, p.z});
    MatchEvents::CueNow(MatchCue::PowerSnatch);
    return true;
}
