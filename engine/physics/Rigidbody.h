#pragma once
// Puts an object under physics: it falls, gets pushed and pushes back, with the colliders on
// its object and below it as its shape. Every pose written by the simulation lands on the
// Transform after each fixed step; moving the Transform by hand teleports the body (velocity
// kept). A kinematic body is moved only by its Transform (or MovePosition) and pushes dynamic
// bodies out of the way without being pushed itself.
//
// Units: metres, kilograms, seconds; angular velocities in radians per second; rotations as
// Quat. Constraint axes are world axes. The centre of mass is the volume centre of the solid
// colliders unless set by hand; velocity() is the velocity of that point.
//
// Drag works per fixed step as v *= 1 / (1 + drag * dt) (the same law for angularDrag), so a
// drag of 0 means none and larger values slow the body down faster.
//
// Disabling the component or deactivating its object takes the body out of the world; enabling
// puts it back at its Transform, at rest.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct RigidbodyState;

enum class ForceMode : std::uint8_t {
    Force,          // newtons, applied over the next fixed step (uses the mass)
    Acceleration,   // metres per second squared over the next fixed step (ignores the mass)
    Impulse,        // newton-seconds, applied at once (uses the mass)
    VelocityChange  // metres per second, added at once (ignores the mass)
};

// Bit flags, combined with |.
enum RigidbodyConstraints : std::uint8_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};
inline constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}

// Continuous (the default) sweeps fast bodies between steps so they cannot pass through thin
// walls; it costs nothing while a body moves less than about its own size per step. The sweep
// covers bodies made of one collider centred on them (a ball); bodies of several colliders
// are stepped discretely.
enum class CollisionDetection : std::uint8_t { Discrete, Continuous };

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- mass and damping
    float mass() const;
    void SetMass(float mass);  // > 0, default 1
    float drag() const;
    void SetDrag(float drag);  // >= 0, default 0
    float angularDrag() const;
    void SetAngularDrag(float drag);  // >= 0, default 0.05
    // Local-space offset from the object's origin (not scaled).
    Vec3 centerOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    // --- behaviour
    bool useGravity() const;
    void SetUseGravity(bool use);
    bool isKinematic() const;
    // On: the body stops and from then on follows its Transform. Off: dynamic again.
    void SetKinematic(bool kinematic);
    RigidbodyConstraints constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);  // all three rotation axes
    // Spin is capped here after every step. The default of 7 suits players and crates; a
    // ball that should roll at speed needs far more (rolling at v takes v / radius).
    float maxAngularVelocity() const;
    void SetMaxAngularVelocity(float radiansPerSecond);  // > 0, default 7
    CollisionDetection collisionDetection() const;
    void SetCollisionDetection(CollisionDetection mode);

    // --- motion
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);  // dynamic bodies only; frozen axes stay at rest
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    // Velocity of a world point carried by the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // --- pose of the body (of the object's origin)
    Vec3 position() const;
    Quat rotation() const;
    // Teleports at once, Transform included; velocity kept.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    // Kinematic bodies: move there during the next fixed step, pushing what is in the way.
    // Dynamic bodies: teleport at the next fixed step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    // --- forces (ignored by kinematic bodies and bodies not in the world)
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes the centre of mass and turns the body about it.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    // --- sleeping (a body at rest sleeps by itself and wakes when touched or pushed)
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<RigidbodyState> state_;
};

}  // namespace engine
