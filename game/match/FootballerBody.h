#pragma once
// What both footballers are, whoever steers them: the ball they may hold, the stun and the
// shield, their reactions to the other side's powers with the effects and sounds that go with
// them, and the end-of-play animations. Two controllers drive a body: the user's
// (PlayerController, from the input intent of the HUD, the keys and the pad) and the computer's
// (AIControl, on the navigation mesh). The match driver and the power dispatcher see only this.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "game/match/Disc.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchEvents.h"

class FootballerBody : public engine::Component, public BallHolder {
public:
    // --- state (the controllers set it through the operations below)
    bool stopMoving = false;  // halted or stunned: no steering, no charging, no taking
    bool shieldIsOn = false;  // the other side's cards are turned away
    int hitFlag = 0;          // a time-bomb knock-down is running
    engine::Ref<engine::Transform> iceVfxPos;  // where the ice block forms
    engine::Ref<Disc> disc;
    engine::Ref<engine::Animator> anim;
    // The other footballer, handed over by the driver at spawn.
    engine::Ref<FootballerBody> rival;

    bool HoldsBall() const;
    // Drops the ball without telling the HUD (a stun knocks it loose).
    void ReleaseBall();
    // The ball's holder records, both at once.
    void TakeHold(Disc::MyOwner side);
    void StopAndIdle();
    // Victory or defeat, one of the two animations of each at random.
    void PlayEndAnimation(bool win);

    // --- the other side's powers, as each footballer takes them
    virtual void Freeze() = 0;
    virtual void TornadoHit() = 0;
    virtual void BombHit() = 0;  // the opponent bomb card
    // A time bomb: knocked down for 4 s unless shielded; a held ball goes free.
    void HitbyBomb();
    void GetUp();
    // --- this side's own powers
    virtual void PowerSnatch() = 0;  // the magnet
    virtual engine::Routine ActivateShield() = 0;
    virtual engine::Routine SetPowerShot(engine::Ref<engine::GameObject> rivalKeeper) = 0;

    // --- what the rival and the driver ask
    virtual void GetHit() {}                 // a slide tackle reached this footballer
    virtual void BallIsStolen() {}           // the rival took the ball from this one
    virtual void Daze(float /*seconds*/) {}  // the rival dashed into this one
    virtual void StartPlay() {}              // kick-off
    virtual void CancelCharge() {}           // a stale charge after the ball changed hands
    // Whether this footballer took the ball a moment ago (it cannot be stolen back at once).
    virtual bool JustTookBall() const { return false; }

protected:
    // The match this footballer plays in, and its driver; looked up once.
    MatchEvents* Match() const;
    MatchDriver* Driver() const;

    // The magnet: the ball stops and jumps to the feet at carrying height, free for the
    // taking; false when this side holds it already.
    bool PullBall(Disc::MyOwner side);
    // How a time bomb knocks the ball loose.
    virtual void DropBallOnHit() { ReleaseBall(); }

private:
    mutable engine::Ref<MatchEvents> match_;
};
