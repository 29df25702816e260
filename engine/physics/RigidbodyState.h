#pragma once
// Internal to engine/physics: what a Rigidbody keeps on the Bullet side.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Collider;
class PhysicsWorld;

struct RigidbodyState {
    // settings
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = kConstraintsNone;
    float maxAngularVelocity = 7.0f;
    CollisionDetection collisionDetection = CollisionDetection::Continuous;
    bool centerOfMassSet = false;
    Vec3 centerOfMass;  // in the body frame (object origin, object rotation, unscaled)

    // world membership
    PhysicsWorld* world = nullptr;  // set while in the world
    bool warnedNoWorld = false;
    int tag = 0;  // shared with the body's trigger objects so they never pair with it

    // Bullet side. The compound always exists so the body can be built before its colliders.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Ref<Collider>> solids;  // the colliders in the compound
    bool compoundDirty = true;
    bool dampingDirty = true;
    btVector3 inertiaPerKg{0.1f, 0.1f, 0.1f};  // diagonal inertia for a mass of 1
    Vec3 scale{1, 1, 1};                       // the lossy scale the compound was built for
    std::uint64_t stamp = 0;                   // Transform chain stamp after our last write
    btVector3 preStepVelocity{0, 0, 0};        // for the impact velocity of new contacts
    bool activeBeforeStep = false;

    float ccdRadius = 0;  // smallest solid size, for the sweep

    // pending MovePosition / MoveRotation
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition;
    Quat moveRotation;

    RigidbodyState();

    // Bullet settings from the fields above.
    void ApplyMass();
    void ApplyGravity(Vec3 worldGravity);
    void ApplyFactors();
    void ApplyDamping(float dt);
    void ApplyCcd();
    // Object pose <-> Bullet pose: Bullet places the body at its centre of mass.
    btTransform BodyPoseFor(Vec3 objectPosition, Quat objectRotation) const;
    Vec3 ObjectPosition() const;
    Quat ObjectRotation() const;
    // Velocities with the frozen axes removed.
    btVector3 MaskLinear(const btVector3& v) const { return v * body->getLinearFactor(); }
    btVector3 MaskAngular(const btVector3& w) const { return w * body->getAngularFactor(); }
    // World-space inertia tensor times an angular acceleration.
    btVector3 WorldInertiaTimes(const btVector3& angular) const;
};

}  // namespace engine
