#include "engine/physics/RigidbodyState.h"

#include <cmath>

#include "engine/physics/BulletMath.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {

// Bullet's low default sleep speeds would put a slowly rolling ball to sleep mid-pitch.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

}  // namespace

RigidbodyState::RigidbodyState() {
    // Without a dynamic tree: bodies carry a handful of shapes, a flat list is faster.
    compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(),
                                                  inertiaPerKg * mass);
    info.m_friction = 0.6f;  // the contact callback mixes the colliders' own materials
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body = std::make_unique<btRigidBody>(info);
    // Gravity is set per body (useGravity), never overwritten by the world.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setCollisionFlags(body->getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

void RigidbodyState::ApplyMass() {
    int flags = body->getCollisionFlags();
    if (isKinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        flags = (body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                ~btCollisionObject::CF_STATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setMassProps(mass, inertiaPerKg * mass);
        flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        body->setCollisionFlags(flags);
        if (body->getActivationState() == DISABLE_DEACTIVATION) {
            body->forceActivationState(ACTIVE_TAG);
        }
        body->setDeactivationTime(0);
    }
    body->updateInertiaTensor();
}

void RigidbodyState::ApplyGravity(Vec3 worldGravity) {
    body->setGravity(useGravity && !isKinematic ? ToBt(worldGravity) : btVector3(0, 0, 0));
}

void RigidbodyState::ApplyFactors() {
    auto free = [&](RigidbodyConstraints bit) { return (constraints & bit) != 0 ? 0.0f : 1.0f; };
    body->setLinearFactor(
        btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
    body->setAngularFactor(
        btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
    body->setLinearVelocity(MaskLinear(body->getLinearVelocity()));
    body->setAngularVelocity(MaskAngular(body->getAngularVelocity()));
}

void RigidbodyState::ApplyDamping(float dt) {
    // Bullet damps by v *= (1 - d)^dt each step; this d turns that into v *= 1 / (1 + drag dt).
    auto toBullet = [dt](float k) -> btScalar {
        if (k <= 0 || dt <= 0) {
            return 0;
        }
        return 1.0f - std::pow(1.0f + k * dt, -1.0f / dt);
    };
    body->setDamping(toBullet(drag), toBullet(angularDrag));
    dampingDirty = false;
}

void RigidbodyState::ApplyCcd() {
    if (collisionDetection == CollisionDetection::Continuous && ccdRadius > 0) {
        // Sweep only when a step moves the body further than its smallest size; the swept
        // ball sits just inside the body so grazing contacts are left to the normal solver.
        body->setCcdMotionThreshold(ccdRadius);
        body->setCcdSweptSphereRadius(ccdRadius * 0.9f);
    } else {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
}

btTransform RigidbodyState::BodyPoseFor(Vec3 objectPosition, Quat objectRotation) const {
    const Quat r = objectRotation.Normalized();
    return btTransform(ToBt(r), ToBt(objectPosition + r * centerOfMass));
}

Vec3 RigidbodyState::ObjectPosition() const {
    const btTransform& t = body->getWorldTransform();
    return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * centerOfMass;
}

Quat RigidbodyState::ObjectRotation() const {
    return ToQuat(body->getWorldTransform().getRotation());
}

btVector3 RigidbodyState::WorldInertiaTimes(const btVector3& angular) const {
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    const btMatrix3x3 inertia = basis.scaled(body->getLocalInertia()) * basis.transpose();
    return inertia * angular;
}

}  // namespace engine
