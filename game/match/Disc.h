#pragma once
// The ball ("disc"): who holds it, and how a held ball is carried in front of its holder.
//
// Two records say who has the ball: `owner` (the footballer the ball is carried by) and
// `myOwner` (the side every possession rule reads). The footballers' possession operations set
// both together, except that enabling the component clears only `myOwner`, and the user's dash
// sets only `owner` until the user's next possession check.
//
// The match driver enables the component at every kick-off and disables it at every stop; a
// held ball is carried only while it is enabled, otherwise it is left to physics.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

// Whoever may carry the ball: the ball spins with the holder's steering speed.
class BallHolder {
public:
    // The user's joystick length or the opponent's agent speed.
    virtual float GetSpeed() const = 0;

protected:
    ~BallHolder() = default;
};

class Disc : public engine::Component {
public:
    // "NULL" of the ball-owner kinds; named Null because NULL is taken by the language.
    enum class MyOwner { Null = 0, PLAYER = 1, ENEMY = 2 };

    engine::Ref<engine::GameObject> owner;  // the footballer carrying the ball
    float factor = 1.6f;                    // carry distance in front of the holder
    float speedToFollow = 8.0f;             // share of the gap to the carry point closed per second
    float rotSpeed = 100.0f;                // spin cap (rad/s) and scale of the rolling torque
    float startYPos = 0;                    // carry height, taken when the component is enabled
    float radius = 0.22f;                   // how close a carried ball comes to a wall
    engine::Ref<engine::Rigidbody> rb;
    MyOwner myOwner = MyOwner::Null;  // the side holding the ball; read by possession rules

    // Releases the ball (both records) and raises the match's owenerIsNull (the HUD shows its
    // defending layout).
    void NullBallOwner();
    // Stops the ball: spin first, then motion.
    void NullDiscForces();

    // Beyond these (or below the ground) the ball has left the arena, and goes back to its
    // home spot (the kick-off spot, set by the match driver).
    float escapeHalfLength = 12.0f;
    float escapeHalfWidth = 8.0f;
    engine::Ref<engine::Transform> homeSpot;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool ReturnIfOut();
    // The carry moves the ball by hand, which no wall would stop: a footballer in a corner
    // facing the boards has its carry point beyond them, and the ball would be pulled through
    // and out of the arena. The step is cut short at the first wall in its way instead.
    engine::Vec3 CarryStep(engine::Vec3 from, engine::Vec3 step) const;
    // The holder's speed; the holder's BallHolder is looked up when the holder changes.
    float HolderSpeed(const engine::GameObject& holder);

    const engine::GameObject* holderObject_ = nullptr;  // compared only, never followed
    engine::Ref<engine::Component> holderComponent_;
    BallHolder* holder_ = nullptr;  // valid while holderComponent_ reads present
};
