/*
 * Runs one human-controlled footballer: it turns stick, key or seat input into movement, shots,
 * slides and dashes, and decides when the ball becomes its own. Update reads input, fills the
 * charge bars and checks possession; FixedUpdate applies the resulting movement. Releasing a
 * button only starts an animation, and the kick or tackle happens when the animator calls
 * ShootDisc or GetBall by name. The charge lives in the bars' fill amounts, so it must survive
 * until then. stopMoving blocks steering, charging and taking the ball, and every per-side choice
 * goes through IsHomeSide, so the same class serves both teams.
 */
#include "game/match/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/match/ControlSeat.h"
#include "game/match/Disc.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchEffects.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchRules.h"
#include "game/match/Testing.h"
#include "game/match/UserInput.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Vec3;

namespace {

constexpr float kPossessionReach = 0.5f;  // the ball must be this close to be taken
constexpr float kAimedShotCone = 30.0f;   // degrees either side of the aim point
constexpr float kTackleReach = 1.5f;      // a tackle hits an opponent this close
constexpr float kShotChargeRate = 1.5f;   // full after 2/3 s
constexpr float kSlideChargeRate = 2.0f;  // full after 0.5 s
constexpr float kMinSlideCharge = 0.1f;   // below this a released slide does nothing
// A press released before the bar had time to fill (a quick tap, or one that fell between two
// frames) still counts: it shoots or slides with at least this charge.
constexpr float kTapShotCharge = 0.2f;
// Seconds that Freeze, TornadoHit and BombPlayer keep the footballer stopped, passed to Dizzyoff.
constexpr float kPowerStun = 5.0f;
constexpr float kTakeProtection = 0.5f;  // seconds a taken ball cannot be stolen back

MatchEffects* Effects() {
    return MatchEffects::Of();
}

const MatchRules& Rules() {
    return MatchRules::Current();
}

// Raises one of the match's events, if a match is on.
void Announce(engine::Event<> MatchEvents::*event) {
    if (MatchEvents* events = MatchEvents::Of()) {
        (events->*event).Raise();
    }
}

}  // namespace

// The strings must match the event names in the animator controller. A shot or tackle whose event
// finds no operation would play its animation without touching the ball or the opponent.
PlayerController::PlayerController() {
    // Animation events of the footballer's animator controller call these by name.
    DefineOperation("ShootDisc", [this] { ShootDisc(); });
    DefineOperation("GetBall", [this] { GetBall(); });
}

// ---------------------------------------------------------------- lifecycle

void PlayerController::OnEnable() {
    // Each handler added here has its counterpart in OnDisable. Keep the two lists paired, or a
    // footballer that is switched off still reacts to buttons and goals.
    if (MatchEvents* events = MatchEvents::Of()) {
        events->shootButtonDown.Add(this, &PlayerController::OnShootButtonDown);
        events->shootButtonUp.Add(this, &PlayerController::OnShootButtonUp);
        events->slideBtnDown.Add(this, &PlayerController::OnSlideBtnDown);
        events->slideBtnUp.Add(this, &PlayerController::OnSlideBtnUp);
        events->isGoal.Add(this, &PlayerController::GoalDone);
        events->playerWon.Add(this, &PlayerController::PlayerWinStatus);
    }
    rb = gameObject().GetComponent<engine::Rigidbody>();
    // GoalDone leaves the body kinematic, so enabling the footballer again has to give it back to
    // the physics.
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(false);
    }
}

void PlayerController::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->shootButtonDown.Remove(this, &PlayerController::OnShootButtonDown);
        events->shootButtonUp.Remove(this, &PlayerController::OnShootButtonUp);
        events->slideBtnDown.Remove(this, &PlayerController::OnSlideBtnDown);
        events->slideBtnUp.Remove(this, &PlayerController::OnSlideBtnUp);
        events->isGoal.Remove(this, &PlayerController::GoalDone);
        events->playerWon.Remove(this, &PlayerController::PlayerWinStatus);
    }
}

void PlayerController::Start() {
    // The driver handed over the ball, the opponent and the aim point at spawn.
    if (Disc* ballDisc = disc.Get()) {
        ball = ballDisc->transform();
    }
    if (FootballerBody* opponent = rival.Get()) {
        enemy = opponent->transform();
    }
    rb = gameObject().GetComponent<engine::Rigidbody>();
    anim = gameObject().GetComponent<engine::Animator>();
    SetFill(powerSlider, 0);
    // Whatever moveSpeed holds at this point becomes the speed that every slowdown returns to, so
    // it must be the running speed here and not the slowed one.
    normalSpeed = moveSpeed;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetEnabled(true);
    }
}

void PlayerController::Update() {
    // Comes first so that the rest of the frame already works with the tuned speeds.
    TakeTuning();
    const float dt = engine::Time::deltaTime();
    // A seat replaces the HUD and keyboard completely. Without one, joystick and axis are added
    // together, so either can steer alone.
    if (ControlSeat* seat = Seat()) {
        hMove = seat->horizontal;
        vMove = seat->vertical;
        ReadSeatButtons(*seat);
    } else {
        const MatchEvents* match = Match();
        const UserInput* input = match != nullptr ? match->userInput() : nullptr;
        hMove = (input != nullptr ? input->JoystickHorizontal() : 0.0f) +
                engine::Input::GetAxis("Horizontal");
        vMove = (input != nullptr ? input->JoystickVertical() : 0.0f) +
                engine::Input::GetAxis("Vertical");
    }
    const Vec3 wanted{hMove, 0, vMove};
    const float length = wanted.Length();
    // Only the direction is kept: a half-pushed stick, or stick and key together, gives the same
    // speed as a full push. The threshold avoids dividing by a length of zero.
    movement = length > 1e-5f ? wanted / length : Vec3{};

    if (!stopMoving && length > 1e-5f) {
        // The turn covers a share of the remaining angle each frame, so it is quick at first and
        // then eases in. With rotationSpeed 12 and a frame of 1/60 s the share is 0.2.
        transform().SetRotation(engine::Slerp(
            transform().rotation(), engine::Quat::LookRotation(movement), dt * rotationSpeed));
    }
    // Holding the button slows the footballer even without the ball, but the bar fills only while
    // it has it. A ball that arrives during the hold therefore starts charging from that moment.
    if (isShootBtnDown && !stopMoving) {
        moveSpeed = slowDownSpeed;
        if (HoldsBall()) {
            ShowBar(hitSlider, false);
            ShowBar(powerSlider, true);
            SetFill(powerSlider, std::min(1.0f, Fill(powerSlider) + dt * kShotChargeRate));
        }
    }
    // Runs after the shot block, so with both buttons held the slide bar is the one left showing.
    if (isSlideBtnDown && !stopMoving) {
        moveSpeed = slowDownSpeed;
        ShowBar(powerSlider, false);
        ShowBar(hitSlider, true);
        SetFill(hitSlider, std::min(1.0f, Fill(hitSlider) + dt * kSlideChargeRate));
    }
    // canDetect is off for a while after a shot, which keeps the shooter from picking up the ball
    // it has just kicked.
    if (canDetect && ball && !stopMoving) {
        CheckDiscDistance();
    }
}

void PlayerController::TakeTuning() {
    const Testing* tuning = Testing::instance();
    if (tuning == nullptr || !tuning->enableTesting) {
        return;
    }
    // Decided before the speeds are overwritten, since it compares against the old values. A
    // footballer slowed at 0.096 gets the new slow speed, not the new running speed. If both
    // speeds are equal it counts as running.
    const bool slowed = moveSpeed == slowDownSpeed && moveSpeed != normalSpeed;
    normalSpeed = tuning->PlayerSpeed;
    slowDownSpeed = tuning->PlayerSlowDownSpeed;
    rotationSpeed = tuning->PlayerRotationSpeed;
    shootForce = tuning->PlayerShootForce;
    moveSpeed = slowed ? slowDownSpeed : normalSpeed;
}

void PlayerController::FixedUpdate() {
    if (stopMoving) {
        return;
    }
    // A dash, once started, runs on the impulse it was given; a slide can still be steered.
    if (!isDashing) {
        if (movementType == MovementType::WithPhysics) {
            if (engine::Rigidbody* body = rb.Get()) {
                // moveSpeed is a gain in velocity per physics step here, and the body's drag is
                // what limits the final speed. In the other branch it is a distance per step, so a
                // value tuned for one mode does not suit the other.
                body->AddForce(movement * moveSpeed, engine::ForceMode::VelocityChange);
            }
        } else {
            transform().Translate(movement * moveSpeed);
        }
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("Run", hMove != 0 || vMove != 0);
    }
}

// ---------------------------------------------------------------- buttons

// A seat presses the same buttons as the HUD does, on the edges of what its person holds.
void PlayerController::ReadSeatButtons(ControlSeat& seat) {
    // The flag doubles as the last seen state of the button, so a press or a release is handled
    // once. After CancelCharge a button that is still held differs from the flag again and counts
    // as a new press.
    if (seat.shootHeld != isShootBtnDown) {
        if (seat.shootHeld) {
            isShootBtnDown = true;
        } else {
            ReleaseShoot();
        }
    }
    if (seat.slideHeld != isSlideBtnDown) {
        if (seat.slideHeld) {
            isSlideBtnDown = true;
        } else {
            ReleaseSlide();
        }
    }
}

ControlSeat* PlayerController::Seat() const {
    return gameObject().GetComponent<ControlSeat>();
}

// Returned by reference because callers both set and clear the flag. For the second player, being
// frozen sets enemyIsUnderPower; for the home side it sets playerIsUnderPower.
bool& PlayerController::UnderPowerFlag(MatchDriver& driver) const {
    return IsHomeSide() ? driver.playerIsUnderPower : driver.enemyIsUnderPower;
}

bool& PlayerController::RivalUnderPowerFlag(MatchDriver& driver) const {
    return IsHomeSide() ? driver.enemyIsUnderPower : driver.playerIsUnderPower;
}

bool& PlayerController::PowerShotFlag(MatchDriver& driver) const {
    return IsHomeSide() ? driver.powerShotOn : driver.enemyPowerShot;
}

bool PlayerController::RivalPowerShot(const MatchDriver& driver) const {
    return IsHomeSide() ? driver.enemyPowerShot : driver.powerShotOn;
}

void PlayerController::OnShootButtonDown() {
    if (Seat() != nullptr) {
        return;  // the HUD's buttons belong to the one who plays alone
    }
    const UserInput* input = UserInput::Of();
    // The press counts only while the HUD button may be used. The release is not tested, so a
    // button disabled in the middle of a hold can still end its charge.
    if (input != nullptr && input->ShootBtnInteract()) {
        isShootBtnDown = true;
    }
}

void PlayerController::OnShootButtonUp() {
    if (Seat() == nullptr) {
        ReleaseShoot();
    }
}

void PlayerController::ReleaseShoot() {
    // Remembered before the flag is cleared, because the tap minimum below is only for a press
    // that was accepted.
    const bool pressed = isShootBtnDown;
    isShootBtnDown = false;
    if (HoldsBall()) {
        if (pressed && !stopMoving) {
            // Takes the larger of the rule's minimum and 0.2, so a tap also passes the test in
            // Shoot. A bar already at 0.7 stays at 0.7.
            const float tapFloor = std::max(Rules().MinShotCharge(), kTapShotCharge);
            SetFill(powerSlider, std::max(Fill(powerSlider), tapFloor));
        }
        Shoot();
        return;
    }
    // The ball went while the button was held: nothing to kick, but the footballer must not
    // stay slowed down with a charge nobody can use.
    SetFill(powerSlider, 0);
    // If a slide is still being charged, the slow speed belongs to that button and stays.
    if (!isSlideBtnDown) {
        moveSpeed = normalSpeed;
    }
}

void PlayerController::OnSlideBtnDown() {
    if (Seat() != nullptr) {
        return;
    }
    const UserInput* input = UserInput::Of();
    if (input != nullptr && input->SlideBtnInteract()) {
        isSlideBtnDown = true;
    }
}

void PlayerController::OnSlideBtnUp() {
    if (Seat() == nullptr) {
        ReleaseSlide();
    }
}

void PlayerController::ReleaseSlide() {
    // Leaves before anything is touched, so the slide stays pressed and its bar keeps its charge.
    if (Rules().IgnoresSlideRelease()) {
        return;
    }
    if (HoldsBall()) {
        // The ball arrived while sliding was charged: no tackle, but the charge must not stay
        // on (the button cannot be pressed again to clear it while the user has the ball).
        isSlideBtnDown = false;
        SetFill(hitSlider, 0);
        if (!isShootBtnDown) {
            moveSpeed = normalSpeed;
        }
        return;
    }
    if (isSlideBtnDown && !stopMoving) {
        // Lifts a quick tap to exactly the threshold tested below, so it slides. Without an
        // accepted press the bar stays as it was, and an empty one causes no slide.
        SetFill(hitSlider, std::max(Fill(hitSlider), kMinSlideCharge));
    }
    if (Fill(hitSlider) >= kMinSlideCharge) {
        HitEnemy();
    }
    ClearSliders();
    isSlideBtnDown = false;
}

// ---------------------------------------------------------------- shooting and tackling

void PlayerController::Shoot() {
    // The ball is let go as the animation starts, before the kick itself.
    if (Disc* ballDisc = disc.Get()) {
        ballDisc->NullBallOwner();
    }
    // Too weak a charge ends here with the bars cleared. Otherwise they are left filled, because
    // ShootDisc reads the charge later and clears them itself; until then the footballer also
    // stays slowed.
    if (Fill(powerSlider) < Rules().MinShotCharge()) {
        ClearSliders();
        return;
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Shoot");
    }
}

void PlayerController::ShootDisc() {
    MatchEvents::CueNow(MatchCue::Kick);
    MatchDriver* driver = Driver();
    Disc* ballDisc = disc.Get();
    engine::Rigidbody* ballBody = ballDisc != nullptr ? ballDisc->rb.Get() : nullptr;
    // Falls back to the body found through the ball's transform when the disc has no body
    // reference.
    if (ballBody == nullptr && ball) {
        ballBody = ball->gameObject().GetComponent<engine::Rigidbody>();
    }
    const float charge = Fill(powerSlider);
    const Vec3 f = transform().forward();
    const Vec3 p = transform().position();
    const bool powerShot = driver != nullptr && PowerShotFlag(*driver);
    const bool hasAim = static_cast<bool>(enemyGoalPoint);
    const Vec3 g = hasAim ? enemyGoalPoint->position() : Vec3{};
    // A power shot always goes at the goal, even with the footballer facing away; other shots need
    // to be within the cone. Without an aim point every shot is free.
    const bool aimed = hasAim && (engine::Angle(f, g - p) < kAimedShotCone || powerShot);
    engine::Log::Debug(engine::Str(side == Disc::MyOwner::ENEMY ? "second player" : "user",
                                   aimed ? " aimed shot from " : " free shot from ",
                                   hasAim ? (g - p).Length() : 0.0f, " m, charge ", charge, " at ",
                                   engine::Time::time(), " s"));
    if (aimed) {
        LookAtLevel(g);
        if (ballBody != nullptr) {
            // As strong as the distance from the footballer to the aim point, but from where
            // the ball lies: it rides ahead of the foot, and must fly at the aim point.
            const Vec3 fromBall = (g - ballBody->position()).Normalized();
            // The charge has no part in this strength. From 5 m with shootForceForGoal 3.5 the
            // impulse is 17.5, which gives a 0.7 kg ball 25 m/s, or about 0.2 s to the goal.
            ballBody->AddForce(fromBall * ((g - p).Length() * shootForceForGoal),
                               engine::ForceMode::Impulse);
        }
        if (driver != nullptr) {
            // The power shot is used up by one kick, ahead of the timer in SetPowerShot.
            PowerShotFlag(*driver) = false;
        }
    } else if (ballBody != nullptr) {
        // Charge scales both the forward and the upward part. With shootForce 9.1 and a 0.7 kg
        // ball, a full bar gives 13 m/s forward and a tap at 0.2 gives 2.6 m/s.
        const float force = charge * shootForce;
        ballBody->AddForce({force * f.x, force * upwardForce, force * f.z},
                           engine::ForceMode::Impulse);
    }
    if (ballDisc != nullptr) {
        // Released a second time because the possession check still runs during the animation and
        // may have taken the ball at the feet again.
        ballDisc->NullBallOwner();
    }
    StartCoroutine(ResetDetection());
    ClearSliders();
    Announce(&MatchEvents::ballHasShot);
}

engine::Routine PlayerController::ResetDetection() {
    canDetect = false;
    co_await engine::WaitForSeconds(repossessTime);
    canDetect = true;
}

void PlayerController::HitEnemy() {
    isSliding = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Tackle");
    }
    // Only a standing footballer gets the push; one that is being steered slides on with the speed
    // it already has.
    if (hMove == 0 && vMove == 0) {
        if (engine::Rigidbody* body = rb.Get()) {
            body->AddForce(transform().forward() * slideSpeed, engine::ForceMode::VelocityChange);
        }
    }
    MatchEvents::CueNow(MatchCue::Slide);
    Announce(&MatchEvents::slided);
}

void PlayerController::GetBall() {
    // Does not touch the ball itself: it tests whether the opponent is within tackle reach at this
    // moment of the animation and, if so, tells it that it was hit.
    const engine::Transform* opponent = enemy.Get();
    if (opponent != nullptr && opponent->gameObject().activeInHierarchy() &&
        engine::Distance(opponent->position(), transform().position()) <= kTackleReach) {
        if (FootballerBody* opponent = rival.Get()) {
            opponent->GetHit();
        }
    }
    // Scheduled on a miss as well, since ResetKinematics is also what ends isSliding.
    Invoke(&PlayerController::ResetKinematics, 0.2f);
}

void PlayerController::ResetKinematics() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
        body->SetKinematic(false);
    }
    isSliding = false;
}

void PlayerController::ClearSliders() {
    SetFill(powerSlider, 0);
    SetFill(hitSlider, 0);
    moveSpeed = normalSpeed;
}

// ---------------------------------------------------------------- possession

float PlayerController::GetDistanceFromDisc() const {
    // With no ball the distance is huge, so every reach test fails without a separate check.
    return ball ? engine::Distance(transform().position(), ball->position()) : 1e9f;
}

void PlayerController::CheckDiscDistance() {
    Disc* ballDisc = disc.Get();
    if (ballDisc == nullptr) {
        return;
    }
    const float d = GetDistanceFromDisc();
    if (d > kPossessionReach) {
        return;
    }
    const FootballerBody* opponent = rival.Get();
    const MatchDriver* driver = Driver();
    const Disc::MyOwner rivalSide = IsHomeSide() ? Disc::MyOwner::ENEMY : Disc::MyOwner::PLAYER;
    // Stealing needs four things: the rival side has the ball, it is strictly inside
    // minPossessionDistance, the rival's protection after a take is over, and the rival has no
    // power shot running.
    if (ballDisc->myOwner == rivalSide && d < minPossessionDistance &&
        (opponent == nullptr || !opponent->JustTookBall()) &&
        (driver == nullptr || !RivalPowerShot(*driver))) {
        PlayerOwnTheBall();
    }
    // A successful steal has set the owner by now, so this cannot take the ball a second time in
    // the same call.
    if (!ballDisc->owner && !RivalPersonNearer(d)) {
        PlayerOwnTheBall();
    }
}

// Two people reaching a free ball on the same frame: the nearer one has it, whichever of them
// the frame updates first.
bool PlayerController::RivalPersonNearer(float distance) const {
    // The cast gives null for a computer opponent, so the rule applies only between two people. A
    // rival that is stunned or has just shot does not block the take. At equal distances neither
    // is nearer, and the one updated first gets the ball.
    const auto* other = dynamic_cast<const PlayerController*>(rival.Get());
    return other != nullptr && other->isActiveAndEnabled() && other->canDetect &&
           !other->stopMoving && other->GetDistanceFromDisc() < distance;
}

void PlayerController::PlayerOwnTheBall() {
    // The match rules can forbid taking the ball at all, and this covers both the possession check
    // and PowerSnatch.
    if (!Rules().UserMayTakeBall()) {
        return;
    }
    Disc* ballDisc = disc.Get();
    if (ballDisc == nullptr || !ballDisc->gameObject().activeInHierarchy()) {
        return;
    }
    ballDisc->owner = gameObject();
    ballDisc->myOwner = side;
    // A rival of the same kind may not take it straight back: the computer's footballer
    // keeps the same moment for itself.
    justTookBall_ = true;
    Invoke(&PlayerController::ResetJustTook, kTakeProtection);
    Announce(IsHomeSide() ? &MatchEvents::playerGotBall : &MatchEvents::enemyGotBall);
    // One notice at a time: a take at 0 s warns the rival at 0.5 s, and ResetNotify allows the
    // next one at 1.5 s. Takes in between do not queue more.
    if (enemy && enemy->gameObject().activeInHierarchy() && !hasNotifyEnemy) {
        Invoke(&PlayerController::NotifyEnemy, 0.5f);
        hasNotifyEnemy = true;
    }
}

void PlayerController::OwnTheBall() {
    Disc* ballDisc = disc.Get();
    // Does nothing if this footballer already owns the ball, so the event is not raised twice.
    // Unlike PlayerOwnTheBall it asks no rule and starts no protection or notice.
    if (ballDisc != nullptr && ballDisc->owner.Get() != &gameObject()) {
        ballDisc->owner = gameObject();
        Announce(IsHomeSide() ? &MatchEvents::playerGotBall : &MatchEvents::enemyGotBall);
    }
}

void PlayerController::ResetJustTook() {
    justTookBall_ = false;
}

void PlayerController::NotifyEnemy() {
    if (FootballerBody* opponent = rival.Get()) {
        opponent->BallIsStolen();
    }
    Invoke(&PlayerController::ResetNotify, 1.0f);
}

void PlayerController::ResetNotify() {
    hasNotifyEnemy = false;
}

// ---------------------------------------------------------------- dash

void PlayerController::DashToEnemy() {
    Disc* ballDisc = disc.Get();
    engine::Transform* opponent = enemy.Get();
    // A dash is possible only while the opponent itself has the ball; otherwise nothing starts and
    // powerUpUsed is not raised.
    if (ballDisc == nullptr || opponent == nullptr ||
        ballDisc->owner.Get() != &opponent->gameObject()) {
        return;
    }
    // Stops FixedUpdate from adding steering until DashOff clears it.
    isDashing = true;
    if (FootballerBody* dashed = rival.Get()) {
        dashed->Daze(3);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Dash");
    }
    const Vec3 p = transform().position();
    const Vec3 e = opponent->position();
    const Vec3 v{e.x - p.x, p.y, e.z - p.z};
    LookAtLevel(e);
    const float length = v.Length();
    if (engine::Rigidbody* body = rb.Get(); body != nullptr && length > 1e-5f) {
        // Dividing by the length makes the push equally strong at any distance: 420 on a 70 kg
        // body is 6 m/s.
        body->AddForce(v * (dashForce / length), engine::ForceMode::Impulse);
    }
    StartCoroutine(DashOff());
    Announce(&MatchEvents::powerUpUsed);
}

engine::Routine PlayerController::DashOff() {
    // The ball changes hands 0.6 s into the dash at the latest, unless this footballer already has
    // it. Steering returns after another 0.4 s, one second after the start.
    co_await engine::WaitForSeconds(0.6);
    if (Disc* ballDisc = disc.Get();
        ballDisc != nullptr && ballDisc->owner.Get() != &gameObject()) {
        ballDisc->owner = gameObject();
    }
    co_await engine::WaitForSeconds(0.4);
    isDashing = false;
}

// ---------------------------------------------------------------- reactions

void PlayerController::Freeze() {
    if (MatchDriver* driver = Driver()) {
        // Marks this side as under a power; Dizzyoff clears the mark once the stun is over.
        UnderPowerFlag(*driver) = true;
    }
    MatchEvents::CueNow(MatchCue::Freeze);
    if (MatchEffects* effects = Effects()) {
        effects->PlayFreezeEffect(&transform(), iceVfxPos.Get());
    }
    ReleaseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

void PlayerController::TornadoHit() {
    if (MatchDriver* driver = Driver()) {
        UnderPowerFlag(*driver) = true;
    }
    MatchEvents::CueNow(MatchCue::Tornado);
    if (MatchEffects* effects = Effects()) {
        effects->PlayTornadOEffect(&transform());
    }
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Tornado");
    }
    ReleaseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

void PlayerController::BombPlayer() {
    // An active shield stops the bomb before any flag, sound or effect, and the ball is kept.
    if (shieldIsOn) {
        return;
    }
    if (MatchDriver* driver = Driver()) {
        UnderPowerFlag(*driver) = true;
    }
    MatchEvents::CueNow(MatchCue::Bomb);
    if (MatchEffects* effects = Effects()) {
        effects->PlayBombEffect(&transform());
    }
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("BombFall");
    }
    ReleaseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

engine::Routine PlayerController::Dizzyoff(float timeToCure) {
    // From here until the wait ends, Update neither turns, charges nor takes the ball, and
    // FixedUpdate does not move the body.
    stopMoving = true;
    co_await engine::WaitForSeconds(timeToCure);
    stopMoving = false;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
    if (MatchEffects* effects = Effects()) {
        effects->DestroyVFX();
    }
    Log::Debug("playerIsUnderPower falsing");
    if (MatchDriver* driver = Driver()) {
        UnderPowerFlag(*driver) = false;
    }
}

// Only a ball the user holds is knocked loose; the opponent's stays with the opponent.
void PlayerController::DropBallOnHit() {
    if (Disc* ballDisc = disc.Get(); ballDisc != nullptr && HoldsBall()) {
        ballDisc->NullBallOwner();
    }
}

// ---------------------------------------------------------------- the user's own powers

void PlayerController::PowerSnatch() {
    // The ball becomes the footballer's only if the pull succeeded, and PlayerOwnTheBall still
    // applies the match rules.
    if (PullBall(side)) {
        PlayerOwnTheBall();
    }
}

engine::Routine PlayerController::ActivateShield() {
    shieldIsOn = true;
    if (MatchDriver* driver = Driver()) {
        // The flag set here is the rival's, not this side's, and it is held for the same ten
        // seconds as the shield.
        RivalUnderPowerFlag(*driver) = true;
    }
    co_await engine::WaitForSeconds(10);
    shieldIsOn = false;
    if (MatchDriver* driver = Driver()) {
        RivalUnderPowerFlag(*driver) = false;
    }
}

engine::Routine PlayerController::SetPowerShot(engine::Ref<engine::GameObject> gkEnemy) {
    if (engine::GameObject* keeper = gkEnemy.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            // With its collider off, the keeper cannot block the ball. It stays off for the full
            // six seconds, even if the shot is taken earlier.
            collider->SetEnabled(false);
        }
    }
    if (MatchDriver* driver = Driver()) {
        PowerShotFlag(*driver) = true;
        RivalUnderPowerFlag(*driver) = true;
    }
    co_await engine::WaitForSeconds(6);
    // Driver and keeper are looked up again after the wait, since either may have gone in the
    // meantime.
    MatchDriver* driver = Driver();
    if (driver != nullptr) {
        PowerShotFlag(*driver) = false;
    }
    if (engine::GameObject* keeper = gkEnemy.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            collider->SetEnabled(true);
        }
    }
    if (driver != nullptr) {
        RivalUnderPowerFlag(*driver) = false;
    }
}

void PlayerController::CancelCharge() {
    // Unlike ClearSliders this also drops the pressed buttons, so Update does not start filling
    // the bars again by itself.
    isShootBtnDown = false;
    isSlideBtnDown = false;
    for (engine::Image* bar : {powerSlider.Get(), hitSlider.Get()}) {
        if (bar != nullptr) {
            bar->fillAmount = 0;
        }
    }
    moveSpeed = normalSpeed;
}

// ---------------------------------------------------------------- goal and result

void PlayerController::GoalDone(bool isPlayerGoal) {
    if (!Rules().GoalsStopPlay()) {
        return;
    }
    // Equal values mean this side scored: for the second player, a goal with isPlayerGoal false
    // gives false == false, so it celebrates.
    const bool scored = IsHomeSide() == isPlayerGoal;
    if (!IsHomeSide()) {
        // The opponent's side reacts like the computer's footballer: no reaction of the user's
        // side, no second decision of an extra-time goal.
        PlayerEndAniamtion(scored ? PlayerEndAnim::WIN : PlayerEndAnim::LOSE);
        CancelCharge();
        if (engine::Rigidbody* body = rb.Get()) {
            body->SetKinematic(true);
        }
        return;
    }
    if (MatchEvents* events = MatchEvents::Of()) {
        events->goalReaction.Raise(isPlayerGoal);
    }
    PlayerEndAniamtion(scored ? PlayerEndAnim::WIN : PlayerEndAnim::LOSE);
    if (Disc* ballDisc = disc.Get()) {
        ballDisc->NullBallOwner();
    }
    isShootBtnDown = false;
    ClearSliders();
    if (engine::Rigidbody* body = rb.Get()) {
        // Holds the footballer in place after the goal; OnEnable makes the body dynamic again.
        body->SetKinematic(true);
    }
    if (MatchDriver* driver = Driver(); driver != nullptr && driver->InExtraTime()) {
        Log::Debug("Extra time score");
        driver->CheckLevelStatus();
    }
}

void PlayerController::PlayerWinStatus(bool win) {
    // win is told from the home side's view, so the second player takes the opposite.
    const bool thisSideWon = IsHomeSide() ? win : !win;
    PlayerEndAniamtion(thisSideWon ? PlayerEndAnim::WIN : PlayerEndAnim::LOSE);
}

void PlayerController::PlayerEndAniamtion(PlayerEndAnim endAnim) {
    PlayEndAnimation(endAnim == PlayerEndAnim::WIN);
}

void PlayerController::ResetPlayer(bool val) {
    SetEnabled(val);
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("Run", val);
        // Drops an idle trigger that has not been used yet, which could otherwise break into the
        // next animation.
        animator->ResetTrigger("Idle");
    }
}

void PlayerController::PlayerIdle() {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
}

void PlayerController::ResetAfterGoal() {
    PlayerIdle();
}

// ---------------------------------------------------------------- helpers

float PlayerController::Fill(const engine::Ref<engine::Image>& bar) const {
    const engine::Image* image = bar.Get();
    // Without a bar the charge always reads as 0, so a footballer with no slide bar can never
    // reach the charge a slide needs.
    return image != nullptr ? image->fillAmount : 0.0f;
}

void PlayerController::SetFill(const engine::Ref<engine::Image>& bar, float fill) const {
    if (engine::Image* image = bar.Get()) {
        image->fillAmount = fill;
    }
}

void PlayerController::ShowBar(const engine::Ref<engine::Image>& bar, bool show) const {
    // Update calls this every frame while a button is held, so the object is switched only when
    // its state really changes.
    if (engine::Image* image = bar.Get();
        image != nullptr && image->gameObject().activeSelf() != show) {
        image->gameObject().SetActive(show);
    }
}

void PlayerController::LookAtLevel(Vec3 target) {
    const Vec3 p = transform().position();
    // The height difference is dropped so the footballer turns without tilting. A target straight
    // above or below leaves no direction, and the rotation is kept.
    const Vec3 level{target.x - p.x, 0, target.z - p.z};
    if (level.Length() > 1e-5f) {
        transform().SetRotation(engine::Quat::LookRotation(level));
    }
}
