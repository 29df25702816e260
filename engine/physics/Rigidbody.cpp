/*
 * Validates and stores the settings of one body and drives the Bullet body kept in its state
 * object, which setters, forces and the simulation all share. OnEnable joins the engine's physics
 * world and OnDisable leaves it; in between, state_->world is non-null, and many methods branch on
 * that. Outside a world, mass, damping and shape settings are only recorded or applied to the lone
 * Bullet body, and forces are dropped. In a world, changes that affect shape, type or pose go
 * through PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidbodyState.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// One NaN or infinity would spread through later arithmetic into the rest of the pose and
// velocity, so vector setters test this before changing any state.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The Bullet body exists from here on, before any world is joined, so the other methods use
// state_->body without a null check. The stored handle ties it back to this component.
Rigidbody::Rigidbody() : state_(std::make_unique<RigidbodyState>()) {
    physics_detail::StoreHandle(*state_->body, Handle());
}

Rigidbody::~Rigidbody() {
    // OnDisable normally took us out already; this covers a world that still lists us.
    if (state_->world != nullptr) {
        // Must run while state_ is still alive, because the Bullet body is reached through it.
        state_->world->RemoveBody(*this);
    }
}

// ---------------------------------------------------------------- mass and damping

float Rigidbody::mass() const {
    return state_->mass;
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well. Infinity passes the first test and is caught by the second.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': mass ", mass,
                       " must be > 0; kept ", state_->mass));
        return;
    }
    state_->mass = mass;
    state_->ApplyMass();
    // Bullet keeps gravity as a force, acceleration times mass, so it is set again once the new
    // mass is in place. Going from 1 to 2 kg at -9.81 changes it from -9.81 to -19.62 N; without
    // this the body would fall at the wrong rate.
    if (state_->world != nullptr) {
        state_->ApplyGravity(state_->world->gravity());
    }
}

float Rigidbody::drag() const {
    return state_->drag;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': drag ", drag,
                       " must be >= 0; kept ", state_->drag));
        return;
    }
    state_->drag = drag;
    // The damping factor depends on dt, which is not known here, so the change is only flagged.
    // With drag 2 and a step of 0.02 s the factor is 1 / 1.04, about 0.96.
    state_->dampingDirty = true;
}

float Rigidbody::angularDrag() const {
    return state_->angularDrag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': angular drag ", drag,
                       " must be >= 0; kept ", state_->angularDrag));
        return;
    }
    state_->angularDrag = drag;
    state_->dampingDirty = true;
}

Vec3 Rigidbody::centerOfMass() const {
    return state_->centerOfMass;
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    if (!Finite(local)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': centre of mass is not finite"));
        return;
    }
    // Marks the offset as chosen by hand, as opposed to the volume centre of the colliders.
    // Outside a world both fields are just recorded.
    state_->centerOfMassSet = true;
    state_->centerOfMass = local;
    if (state_->world != nullptr) {
        state_->world->BodyShapeChanged(*this);
    }
}

void Rigidbody::ResetCenterOfMass() {
    state_->centerOfMassSet = false;
    if (state_->world != nullptr) {
        state_->world->BodyShapeChanged(*this);
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so this can differ from position(),
    // which is the object's origin.
    return ToVec3(state_->body->getWorldTransform().getOrigin());
}

// ---------------------------------------------------------------- behaviour

bool Rigidbody::useGravity() const {
    return state_->useGravity;
}

void Rigidbody::SetUseGravity(bool use) {
    state_->useGravity = use;
    if (state_->world != nullptr) {
        state_->ApplyGravity(state_->world->gravity());
        // Bullet does not integrate a sleeping body, so one asleep in mid-air would keep hanging
        // there after gravity is switched on.
        state_->body->activate(true);
    }
}

bool Rigidbody::isKinematic() const {
    return state_->isKinematic;
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must not put the body through another type change.
    if (state_->isKinematic == kinematic) {
        return;
    }
    state_->isKinematic = kinematic;
    if (state_->world != nullptr) {
        state_->world->BodyTypeChanged(*this);
    } else {
        state_->ApplyMass();
    }
}

RigidbodyConstraints Rigidbody::constraints() const {
    return state_->constraints;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Keeps only the six axis bits, 1 to 6 (mask 126), so bits that name no axis never reach the
    // stored value.
    state_->constraints = static_cast<RigidbodyConstraints>(constraints & kFreezeAll);
    state_->ApplyFactors();
}

bool Rigidbody::freezeRotation() const {
    // True only when all three rotation axes are frozen; one or two give false.
    return (state_->constraints & kFreezeRotation) == kFreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    const auto position = static_cast<RigidbodyConstraints>(state_->constraints & kFreezePosition);
    // Position bits survive, while rotation bits are replaced as a group. From X position plus Y
    // rotation (2 | 32), freezing gives 2 | 112 = 114 and unfreezing gives 2, so the single Y
    // rotation lock is cleared too.
    SetConstraints(freeze ? position | kFreezeRotation : position);
}

float Rigidbody::maxAngularVelocity() const {
    return state_->maxAngularVelocity;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Refuses NaN, zero and negatives but accepts infinity, with which the clamp in
    // SetAngularVelocity never triggers.
    if (!(radiansPerSecond > 0)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': max angular velocity ",
                       radiansPerSecond, " must be > 0; kept ", state_->maxAngularVelocity));
        return;
    }
    state_->maxAngularVelocity = radiansPerSecond;
}

CollisionDetection Rigidbody::collisionDetection() const {
    return state_->collisionDetection;
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
    state_->collisionDetection = mode;
    state_->ApplyCcd();
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::velocity() const {
    return ToVec3(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': velocity is not finite"));
        return;
    }
    if (state_->isKinematic) {
        return;  // a kinematic body's velocity comes from its motion
    }
    // Frozen axes are masked out before the write, because setting a velocity directly bypasses
    // the factors Bullet applies to forces.
    state_->body->setLinearVelocity(state_->MaskLinear(ToBt(velocity)));
    state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return ToVec3(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (!Finite(radiansPerSecond)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': angular velocity is not finite"));
        return;
    }
    if (state_->isKinematic) {
        return;
    }
    // Masking comes before the length test so that a frozen axis cannot use up the cap. With X
    // frozen and a cap of 7, (30, 7, 0) becomes (0, 7, 0) and stays whole.
    btVector3 w = state_->MaskAngular(ToBt(radiansPerSecond));
    const btScalar len = w.length();
    if (len > state_->maxAngularVelocity) {
        // Scales the whole vector, keeping the spin axis: length 14 with a cap of 7 is multiplied
        // by 0.5. The cap is above zero, so len is too.
        w *= state_->maxAngularVelocity / len;
    }
    state_->body->setAngularVelocity(w);
    state_->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // The offset is taken from the centre of mass in world axes, and Bullet returns v + w x rel.
    // Spin (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
    const btVector3 rel = ToBt(worldPoint) - state_->body->getWorldTransform().getOrigin();
    return ToVec3(state_->body->getVelocityInLocalPoint(rel));
}

// ---------------------------------------------------------------- pose

Vec3 Rigidbody::position() const {
    return state_->world != nullptr ? state_->ObjectPosition() : transform().position();
}

Quat Rigidbody::rotation() const {
    return state_->world != nullptr ? state_->ObjectRotation() : transform().rotation();
}

void Rigidbody::SetPosition(Vec3 position) {
    if (!Finite(position)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': position is not finite"));
        return;
    }
    // The Transform is written first because TeleportBody receives only the body, not the new
    // pose. Outside a world this write is enough, as enabling starts from the Transform.
    transform().SetPosition(position);
    if (state_->world != nullptr) {
        state_->world->TeleportBody(*this);
    }
}

void Rigidbody::SetRotation(Quat rotation) {
    transform().SetRotation(rotation);
    if (state_->world != nullptr) {
        state_->world->TeleportBody(*this);
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!Finite(position)) {
        Log::Error(
            Str("Rigidbody on '", gameObject().name(), "': MovePosition target is not finite"));
        return;
    }
    // Only a target is stored, so a second call before the step replaces the first. Position and
    // rotation have separate flags and can be given independently.
    state_->hasMovePosition = true;
    state_->movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    state_->hasMoveRotation = true;
    state_->moveRotation = rotation.Normalized();
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': force is not finite"));
        return;
    }
    // Ignored without an error, unlike a non-finite force.
    if (state_->isKinematic || state_->world == nullptr) {
        return;
    }
    btRigidBody& b = *state_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's later division: 2 m/s² on 3 kg is a force
            // of 6 N, which accelerates the body by 2 again.
            b.applyCentralForce(f * state_->mass);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the frozen-axis factor to forces and impulses itself, but not to a
            // velocity set directly, hence the mask here.
            b.setLinearVelocity(b.getLinearVelocity() + state_->MaskLinear(f));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    // The vector is only rotated into world axes, not scaled or moved. AddForce does the checks.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': torque is not finite"));
        return;
    }
    if (state_->isKinematic || state_->world == nullptr) {
        return;
    }
    btRigidBody& b = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The rotational counterpart of force = mass * acceleration. Inertia differs per axis
            // and turns with the body, so the world-space product is needed rather than a single
            // factor.
            b.applyTorque(state_->WorldInertiaTimes(t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + state_->MaskAngular(t));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Error(Str("Rigidbody on '", gameObject().name(), "': force or point is not finite"));
        return;
    }
    if (state_->isKinematic || state_->world == nullptr) {
        return;
    }
    btRigidBody& b = *state_->body;
    const btVector3 f = ToBt(force);
    // Lever arm from the centre of mass; the torque is rel x f. A force (0, 10, 0) at offset (1,
    // 0, 0) gives (0, 0, 10), and a zero offset gives a pure push.
    const btVector3 rel = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * state_->mass, rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse so that the spin follows from the body's inertia. With mass
            // 3 and a change of 2 m/s the impulse is 6, and the centre gains 2.
            b.applyImpulse(f * state_->mass, rel);
            break;
    }
    b.activate(true);
}

// ---------------------------------------------------------------- sleeping

void Rigidbody::Sleep() {
    if (state_->isKinematic || state_->world == nullptr) {
        return;
    }
    // Velocities are cleared first so that the body does not resume its old motion when something
    // wakes it.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_->world != nullptr) {
        state_->body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    // False for kinematic bodies and for bodies outside a world, whatever activation state Bullet
    // holds.
    return state_->world != nullptr && !state_->isKinematic &&
           state_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------- lifecycle

void Rigidbody::OnEnable() {
    PhysicsWorld* world = Engine::Current().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        if (!state_->warnedNoWorld) {
            // Reported once per component, so toggling it repeatedly does not flood the log. Each
            // enable still looks for a world again.
            state_->warnedNoWorld = true;
            Log::Error(Str("Rigidbody on '", gameObject().name(),
                           "' has no PhysicsWorld to join (add one with "
                           "AddSystem<PhysicsWorld>()); it takes no part in physics"));
        }
        return;
    }
    world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Null here when OnEnable found no world to join.
    if (state_->world != nullptr) {
        state_->world->RemoveBody(*this);
    }
}

}  // namespace engine
