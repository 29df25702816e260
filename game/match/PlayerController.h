#pragma once
// The user's footballer: turns the joystick (and the keyboard axes) and the two hold-to-charge
// buttons, shoot and slide, into running, taking the ball, charged or aimed shots and slide
// tackles; carries the reactions to goals, to the result and to the opponent's power cards,
// and the user's own magnet, shield and power shot.
//
// The match driver keeps it disabled except during play. Disabling stops the per-frame and
// per-step work and drops the subscriptions; routines and delayed calls already started run on.
//
// Charging: idle -> shoot held (slowed; the bar fills only with the ball) -> kick -> no taking
// for repossessTime; idle -> slide held -> tackle (charge >= 0.1) or nothing.
// Stun (stopMoving): no steering, charging or taking, 5 s for power hits, 4 s for a time bomb.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/match/FootballerBody.h"

class ControlSeat;

class PlayerController : public FootballerBody {
public:
    enum class MovementType { WithPhysics = 0, WithoutPhysics = 1 };
    enum class PlayerEndAnim { WIN = 0, LOSE = 1, DRAW = 2 };

    // Its events (playerGotBall, ballHasShot, slided) are the match's: MatchEvents.

    // --- settings (the template may override the defaults)
    engine::Ref<engine::Image> powerSlider;  // shot charge, fill 0..1
    engine::Ref<engine::Image> hitSlider;    // slide charge, fill 0..1
    MovementType movementType = MovementType::WithPhysics;
    float moveSpeed = 1;           // current steering speed (velocity added per physics step)
    float slowDownSpeed = 0.2f;    // steering speed while a button is held
    float rotationSpeed = 1;       // turn rate factor
    float shootForce = 10;         // impulse of a full free shot
    float shootForceForGoal = 10;  // impulse per metre of an aimed shot
    float upwardForce = 0.5f;      // lift of a free shot, as a share of its force
    float repossessTime = 0.8f;    // no taking for this long after a shot
    float dashForce = 0;
    bool isDashing = false;
    float minPossessionDistance = 0;  // a steal also needs the ball closer than this
    // The side this footballer plays for: the user's, or the opponent's when a second person
    // plays it (two players on one machine).
    Disc::MyOwner side = Disc::MyOwner::PLAYER;

    // --- looked up
    engine::Ref<engine::Transform> ball, enemy;
    engine::Ref<engine::Rigidbody> rb;

    // --- state
    float hMove = 0, vMove = 0;
    float normalSpeed = 1;  // moveSpeed at start: what the charge buttons give back
    engine::Vec3 movement;  // unit length or zero
    bool isShootBtnDown = false;
    bool isSlideBtnDown = false;
    bool canDetect = true;                          // may take a free or stolen ball
    engine::Ref<engine::Transform> enemyGoalPoint;  // handed over by the driver at spawn
    bool isSliding = false;
    bool hasNotifyEnemy = false;
    float slideSpeed = 5;  // velocity a standing slide adds

    PlayerController();

    bool IsSliding() const { return isSliding; }
    bool HasNotifyEnemy() const { return hasNotifyEnemy; }
    void SetHasNotifyEnemy(bool value) { hasNotifyEnemy = value; }

    // --- buttons (the HUD's events)
    void OnShootButtonDown();
    void OnShootButtonUp();
    void OnSlideBtnDown();
    void OnSlideBtnUp();

    // --- shooting and tackling
    void Shoot();      // releases the ball and starts the kick ("Shoot" calls ShootDisc)
    void ShootDisc();  // the kick moment
    void HitEnemy();   // starts a slide tackle ("Tackle" calls GetBall)
    void GetBall();    // the tackle's contact moment
    void ClearSliders();
    void ResetKinematics();

    // --- possession
    void PlayerOwnTheBall();
    void OwnTheBall();  // the dash contact: takes the carry only
    void CheckDiscDistance();
    float GetDistanceFromDisc() const;
    void NotifyEnemy();
    void ResetNotify();
    // Length of this frame's steering direction: 1 while steering, else 0.
    float GetSpeed() const override { return movement.Length(); }
    bool JustTookBall() const override { return justTookBall_; }
    void ResetJustTook();

    // --- dash (no control of the match uses it)
    void DashToEnemy();
    engine::Routine DashOff();

    // --- reactions to the opponent's cards (a time bomb: FootballerBody)
    void Freeze() override;
    void TornadoHit() override;
    void BombPlayer();
    void BombHit() override { BombPlayer(); }
    engine::Routine Dizzyoff(float timeToCure);

    // --- the user's own power effects
    void PowerSnatch() override;
    engine::Routine SetPowerShot(engine::Ref<engine::GameObject> gkEnemy) override;
    engine::Routine ActivateShield() override;
    // Drops a stale charge: the buttons up, the bars empty, the speed back.
    void CancelCharge() override;

    // --- goal and result
    void GoalDone(bool isPlayerGoal);
    void PlayerWinStatus(bool win);
    void PlayerEndAniamtion(PlayerEndAnim endAnim);

    // --- for the tutorial and the challenges
    void ResetPlayer(bool val);
    void PlayerIdle();
    void ResetAfterGoal();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The tuning panel's values, every frame while it is on.
    void TakeTuning();

protected:
    // A time bomb knocks a held ball loose for all to see.
    void DropBallOnHit() override;

private:
    // Where this footballer's seat is, if a person on a shared machine steers it: the seat is
    // then its only input.
    ControlSeat* Seat() const;
    void ReadSeatButtons(ControlSeat& seat);
    // What letting go of shoot or slide does, whichever device let go.
    void ReleaseShoot();
    void ReleaseSlide();
    bool IsHomeSide() const { return side != Disc::MyOwner::ENEMY; }
    // The driver's flags as seen from this footballer's side.
    bool& UnderPowerFlag(MatchDriver& driver) const;
    bool& RivalUnderPowerFlag(MatchDriver& driver) const;
    bool& PowerShotFlag(MatchDriver& driver) const;
    bool RivalPowerShot(const MatchDriver& driver) const;

    engine::Routine ResetDetection();
    bool justTookBall_ = false;
    bool RivalPersonNearer(float distance) const;
    void SetFill(const engine::Ref<engine::Image>& bar, float fill) const;
    void ShowBar(const engine::Ref<engine::Image>& bar, bool show) const;
    void LookAtLevel(engine::Vec3 target);
    float Fill(const engine::Ref<engine::Image>& bar) const;
};
