#include "game/match/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/MatchEvents.h"
#include "game/match/HudButtonListener.h"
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
constexpr float kPowerStun = 5.0f;

GameLogic* Logic() { return GameLogic::instance(); }

const MatchRules& Rules() { return MatchRules::Current(); }

// Raises one of the match's events, if a match is on.
void Announce(engine::Event<> MatchEvents::*event) {
    if (MatchEvents* events = MatchEvents::Of()) {
        (events->*event).Raise();
    }
}

}  // namespace

PlayerController::PlayerController() {
    // Animation events of the footballer's animator controller call these by name.
    DefineOperation("ShootDisc", [this] { ShootDisc(); });
    DefineOperation("GetBall", [this] { GetBall(); });
}

// ---------------------------------------------------------------- lifecycle

void PlayerController::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->shootButtonDown.Add(this, &PlayerController::OnShootButtonDown);
        events->shootButtonUp.Add(this, &PlayerController::OnShootButtonUp);
        events->slideBtnDown.Add(this, &PlayerController::OnSlideBtnDown);
        events->slideBtnUp.Add(this, &PlayerController::OnSlideBtnUp);
        events->isGoal.Add(this, &PlayerController::GoalDone);
        events->playerWon.Add(this, &PlayerController::PlayerWinStatus);
    }
    rb = gameObject().GetComponent<engine::Rigidbody>();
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
    if (GameLogic* logic = Logic()) {
        if (logic->disc) {
            ball = logic->disc->transform();
            disc = logic->disc->GetComponent<Disc>();
        }
        if (logic->enemy) {
            enemy = logic->enemy->transform();
            enemyAI = logic->enemy->GetComponent<AIControl>();
        }
        enemyGoalPoint = logic->enemyGoalPoint;
    }
    rb = gameObject().GetComponent<engine::Rigidbody>();
    anim = gameObject().GetComponent<engine::Animator>();
    SetFill(powerSlider, 0);
    normalSpeed = moveSpeed;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetEnabled(true);
    }
}

void PlayerController::Update() {
    const float dt = engine::Time::deltaTime();
    const HudButtonListener* hud = HudButtonListener::instance();
    hMove =
        (hud != nullptr ? hud->JoystickHorizontal() : 0.0f) + engine::Input::GetAxis("Horizontal");
    vMove = (hud != nullptr ? hud->JoystickVertical() : 0.0f) + engine::Input::GetAxis("Vertical");
    const Vec3 wanted{hMove, 0, vMove};
    const float length = wanted.Length();
    movement = length > 1e-5f ? wanted / length : Vec3{};

    if (!stopMoving && length > 1e-5f) {
        transform().SetRotation(engine::Slerp(
            transform().rotation(), engine::Quat::LookRotation(movement), dt * rotationSpeed));
    }
    if (isShootBtnDown && !stopMoving) {
        moveSpeed = slowDownSpeed;
        if (HoldsBall()) {
            ShowBar(hitSlider, false);
            ShowBar(powerSlider, true);
            SetFill(powerSlider, std::min(1.0f, Fill(powerSlider) + dt * kShotChargeRate));
        }
    }
    if (isSlideBtnDown && !stopMoving) {
        moveSpeed = slowDownSpeed;
        ShowBar(powerSlider, false);
        ShowBar(hitSlider, true);
        SetFill(hitSlider, std::min(1.0f, Fill(hitSlider) + dt * kSlideChargeRate));
    }
    if (canDetect && ball && !stopMoving) {
        CheckDiscDistance();
    }
}

void PlayerController::FixedUpdate() {
    if (stopMoving) {
        return;
    }
    // A dash or a slide tackle, once started, runs on the velocity it was given.
    if (!isDashing && !isSliding) {
        if (movementType == MovementType::WithPhysics) {
            if (engine::Rigidbody* body = rb.Get()) {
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

void PlayerController::OnShootButtonDown() {
    const HudButtonListener* hud = HudButtonListener::instance();
    if (hud != nullptr && hud->ShootBtnInteract()) {
        isShootBtnDown = true;
    }
}

void PlayerController::OnShootButtonUp() {
    isShootBtnDown = false;
    if (HoldsBall()) {
        Shoot();
        return;
    }
    // The ball went while the button was held: nothing to kick, but the footballer must not
    // stay slowed down with a charge nobody can use.
    SetFill(powerSlider, 0);
    if (!isSlideBtnDown) {
        moveSpeed = normalSpeed;
    }
}

void PlayerController::OnSlideBtnDown() {
    const HudButtonListener* hud = HudButtonListener::instance();
    if (hud != nullptr && hud->SlideBtnInteract()) {
        isSlideBtnDown = true;
    }
}

void PlayerController::OnSlideBtnUp() {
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
    if (Fill(hitSlider) >= kMinSlideCharge) {
        HitEnemy();
    }
    ClearSliders();
    isSlideBtnDown = false;
}

// ---------------------------------------------------------------- shooting and tackling

void PlayerController::Shoot() {
    if (Disc* ballDisc = disc.Get()) {
        ballDisc->NullBallOwner();
    }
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
    GameLogic* logic = Logic();
    Disc* ballDisc = disc.Get();
    engine::Rigidbody* ballBody = ballDisc != nullptr ? ballDisc->rb.Get() : nullptr;
    if (ballBody == nullptr && ball) {
        ballBody = ball->gameObject().GetComponent<engine::Rigidbody>();
    }
    const float charge = Fill(powerSlider);
    const Vec3 f = transform().forward();
    const Vec3 p = transform().position();
    const bool powerShot = logic != nullptr && logic->powerShotOn;
    const bool hasAim = static_cast<bool>(enemyGoalPoint);
    const Vec3 g = hasAim ? enemyGoalPoint->position() : Vec3{};
    if (hasAim && (engine::Angle(f, g - p) < kAimedShotCone || powerShot)) {
        LookAtLevel(g);
        if (ballBody != nullptr) {
            // As strong as the distance from the footballer to the aim point, but from where
            // the ball lies: it rides ahead of the foot, and must fly at the aim point.
            const Vec3 fromBall = (g - ballBody->position()).Normalized();
            ballBody->AddForce(fromBall * ((g - p).Length() * shootForceForGoal),
                               engine::ForceMode::Impulse);
        }
        if (logic != nullptr) {
            logic->powerShotOn = false;
        }
    } else if (ballBody != nullptr) {
        const float force = charge * shootForce;
        ballBody->AddForce({force * f.x, force * upwardForce, force * f.z},
                           engine::ForceMode::Impulse);
    }
    if (ballDisc != nullptr) {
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
    if (hMove == 0 && vMove == 0) {
        if (engine::Rigidbody* body = rb.Get()) {
            body->AddForce(transform().forward() * slideSpeed, engine::ForceMode::VelocityChange);
        }
    }
    MatchEvents::CueNow(MatchCue::Slide);
    Announce(&MatchEvents::slided);
}

void PlayerController::GetBall() {
    const engine::Transform* opponent = enemy.Get();
    if (opponent != nullptr && opponent->gameObject().activeInHierarchy() &&
        engine::Distance(opponent->position(), transform().position()) <= kTackleReach) {
        if (AIControl* ai = enemyAI.Get()) {
            ai->GetHit();
        }
    }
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

bool PlayerController::HoldsBall() const {
    const Disc* ballDisc = disc.Get();
    return ballDisc != nullptr && ballDisc->owner.Get() == &gameObject();
}

float PlayerController::GetDistanceFromDisc() const {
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
    const AIControl* ai = enemyAI.Get();
    const GameLogic* logic = Logic();
    if (ballDisc->myOwner == Disc::MyOwner::ENEMY && d < minPossessionDistance &&
        (ai == nullptr || !ai->enemyApproached) && (logic == nullptr || !logic->enemyPowerShot)) {
        PlayerOwnTheBall();
    }
    if (!ballDisc->owner) {
        PlayerOwnTheBall();
    }
}

void PlayerController::PlayerOwnTheBall() {
    if (!Rules().UserMayTakeBall()) {
        return;
    }
    Disc* ballDisc = disc.Get();
    if (ballDisc == nullptr || !ballDisc->gameObject().activeInHierarchy()) {
        return;
    }
    ballDisc->owner = gameObject();
    ballDisc->myOwner = Disc::MyOwner::PLAYER;
    Announce(&MatchEvents::playerGotBall);
    if (enemy && enemy->gameObject().activeInHierarchy() && !hasNotifyEnemy) {
        Invoke(&PlayerController::NotifyEnemy, 0.5f);
        hasNotifyEnemy = true;
    }
}

void PlayerController::OwnTheBall() {
    Disc* ballDisc = disc.Get();
    if (ballDisc != nullptr && ballDisc->owner.Get() != &gameObject()) {
        ballDisc->owner = gameObject();
        Announce(&MatchEvents::playerGotBall);
    }
}

void PlayerController::NotifyEnemy() {
    if (AIControl* ai = enemyAI.Get()) {
        ai->BallIsStolen();
    }
    Invoke(&PlayerController::ResetNotify, 1.0f);
}

void PlayerController::ResetNotify() {
    hasNotifyEnemy = false;
}

void PlayerController::LoseBall() {
    Disc* ballDisc = disc.Get();
    if (ballDisc != nullptr && ballDisc->owner.Get() == &gameObject()) {
        ballDisc->owner.Reset();
        ballDisc->myOwner = Disc::MyOwner::Null;
    }
}

// ---------------------------------------------------------------- dash

void PlayerController::DashToEnemy() {
    Disc* ballDisc = disc.Get();
    engine::Transform* opponent = enemy.Get();
    if (ballDisc == nullptr || opponent == nullptr ||
        ballDisc->owner.Get() != &opponent->gameObject()) {
        return;
    }
    isDashing = true;
    if (AIControl* ai = enemyAI.Get()) {
        ai->currState = AIControl::State::dizzy;
        ai->StartCoroutine(ai->Dizzyoff(3));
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
        body->AddForce(v * (dashForce / length), engine::ForceMode::Impulse);
    }
    StartCoroutine(DashOff());
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        hud->PowerUpDone();
    }
}

engine::Routine PlayerController::DashOff() {
    co_await engine::WaitForSeconds(0.6);
    if (Disc* ballDisc = disc.Get();
        ballDisc != nullptr && ballDisc->owner.Get() != &gameObject()) {
        ballDisc->owner = gameObject();
    }
    co_await engine::WaitForSeconds(0.4);
    isDashing = false;
}

// ---------------------------------------------------------------- reactions

void PlayerController::StopAndIdle() {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("Run", false);
        animator->ResetTrigger("Idle");
    }
}

void PlayerController::Freeze() {
    if (GameLogic* logic = Logic()) {
        logic->playerIsUnderPower = true;
    }
    MatchEvents::CueNow(MatchCue::Freeze);
    if (GameLogic* logic = Logic()) {
        logic->PlayFreezeEffect(&transform(), iceVfxPos.Get());
    }
    LoseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

void PlayerController::TornadoHit() {
    if (GameLogic* logic = Logic()) {
        logic->playerIsUnderPower = true;
    }
    MatchEvents::CueNow(MatchCue::Tornado);
    if (GameLogic* logic = Logic()) {
        logic->PlayTornadOEffect(&transform());
    }
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Tornado");
    }
    LoseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

void PlayerController::BombPlayer() {
    if (shieldIsOn) {
        return;
    }
    if (GameLogic* logic = Logic()) {
        logic->playerIsUnderPower = true;
    }
    MatchEvents::CueNow(MatchCue::Bomb);
    if (GameLogic* logic = Logic()) {
        logic->PlayBombEffect(&transform());
    }
    StopAndIdle();
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("BombFall");
    }
    LoseBall();
    StartCoroutine(Dizzyoff(kPowerStun));
}

engine::Routine PlayerController::Dizzyoff(float timeToCure) {
    stopMoving = true;
    co_await engine::WaitForSeconds(timeToCure);
    stopMoving = false;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
    GameLogic* logic = Logic();
    if (logic != nullptr) {
        logic->DestroyVFX();
    }
    Log::Debug("playerIsUnderPower falsing");
    if (logic != nullptr) {
        logic->playerIsUnderPower = false;
    }
}

void PlayerController::HitbyBomb() {
    if (shieldIsOn) {
        return;
    }
    StopAndIdle();
    if (hitFlag != 0) {
        return;
    }
    // Only a ball the user holds is knocked loose; the opponent's stays with the opponent.
    if (Disc* ballDisc = disc.Get(); ballDisc != nullptr && HoldsBall()) {
        ballDisc->NullBallOwner();
    }
    stopMoving = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Bomb");
    }
    Invoke(&PlayerController::GetUp, 4.0f);
    hitFlag = 1;
}

void PlayerController::GetUp() {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Idle");
    }
    stopMoving = false;
    shieldIsOn = false;
    hitFlag = 0;
}

// ---------------------------------------------------------------- the user's own powers

void PlayerController::PowerSnatch() {
    Disc* ballDisc = disc.Get();
    if (ballDisc == nullptr || ballDisc->myOwner == Disc::MyOwner::PLAYER) {
        return;
    }
    ballDisc->NullDiscForces();
    ballDisc->NullBallOwner();
    // To the footballer's feet, at carrying height: at the footballer's own origin the ball
    // would sit half in the ground.
    const Vec3 p = transform().position();
    ballDisc->transform().SetPosition({p.x, ballDisc->startYPos, p.z});
    MatchEvents::CueNow(MatchCue::PowerSnatch);
    PlayerOwnTheBall();
}

engine::Routine PlayerController::ActivateShield() {
    shieldIsOn = true;
    if (GameLogic* logic = Logic()) {
        logic->enemyIsUnderPower = true;
    }
    co_await engine::WaitForSeconds(10);
    shieldIsOn = false;
    if (GameLogic* logic = Logic()) {
        logic->enemyIsUnderPower = false;
    }
}

engine::Routine PlayerController::SetPowerShot(engine::Ref<engine::GameObject> gkEnemy) {
    if (engine::GameObject* keeper = gkEnemy.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            collider->SetEnabled(false);
        }
    }
    if (GameLogic* logic = Logic()) {
        logic->powerShotOn = true;
        logic->enemyIsUnderPower = true;
    }
    co_await engine::WaitForSeconds(6);
    GameLogic* logic = Logic();
    if (logic != nullptr) {
        logic->powerShotOn = false;
    }
    if (engine::GameObject* keeper = gkEnemy.Get()) {
        if (auto* collider = keeper->GetComponent<engine::Collider>()) {
            collider->SetEnabled(true);
        }
    }
    if (logic != nullptr) {
        logic->enemyIsUnderPower = false;
    }
}

// ---------------------------------------------------------------- goal and result

void PlayerController::GoalDone(bool isPlayerGoal) {
    if (!Rules().GoalsStopPlay()) {
        return;
    }
    HudButtonListener* hud = HudButtonListener::instance();
    if (hud != nullptr) {
        hud->ShowGoalSplash();
    }
    PlayerEndAniamtion(isPlayerGoal ? PlayerEndAnim::WIN : PlayerEndAnim::LOSE);
    if (Disc* ballDisc = disc.Get()) {
        ballDisc->NullBallOwner();
    }
    isShootBtnDown = false;
    ClearSliders();
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
    }
    if (GameLogic* logic = Logic(); logic != nullptr && logic->extraTime) {
        Log::Debug("Extra time score");
        logic->CheckLevelStatus();
    }
}

void PlayerController::PlayerWinStatus(bool win) {
    PlayerEndAniamtion(win ? PlayerEndAnim::WIN : PlayerEndAnim::LOSE);
}

void PlayerController::PlayerEndAniamtion(PlayerEndAnim endAnim) {
    engine::Animator* animator = anim.Get();
    if (animator == nullptr) {
        return;
    }
    animator->SetBool("Run", false);
    animator->ResetTrigger("Idle");
    const int n = engine::Random::Int(1, 2);
    animator->SetTrigger((endAnim == PlayerEndAnim::WIN ? "Victory" : "Defeat") +
                         std::to_string(n));
}

void PlayerController::ResetPlayer(bool val) {
    SetEnabled(val);
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("Run", val);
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
    return image != nullptr ? image->fillAmount : 0.0f;
}

void PlayerController::SetFill(const engine::Ref<engine::Image>& bar, float fill) const {
    if (engine::Image* image = bar.Get()) {
        image->fillAmount = fill;
    }
}

void PlayerController::ShowBar(const engine::Ref<engine::Image>& bar, bool show) const {
    if (engine::Image* image = bar.Get();
        image != nullptr && image->gameObject().activeSelf() != show) {
        image->gameObject().SetActive(show);
    }
}

void PlayerController::LookAtLevel(Vec3 target) {
    const Vec3 p = transform().position();
    const Vec3 level{target.x - p.x, 0, target.z - p.z};
    if (level.Length() > 1e-5f) {
        transform().SetRotation(engine::Quat::LookRotation(level));
    }
}
