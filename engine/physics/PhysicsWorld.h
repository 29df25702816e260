#pragma once
// The rigid-body simulation as an engine system. Whoever sets up the engine adds it once:
//     engine.AddSystem<PhysicsWorld>();
// Rigidbody and Collider components find it through Engine::Current().GetSystem<PhysicsWorld>()
// when they are enabled; without it they report an error and do nothing.
//
// One fixed step of the engine is exactly one simulation step of the same dt, so physics runs
// only on the fixed steps of scaled time (none at time scale 0). Each step:
//   1. bodies whose Transform was moved by game code since the last step are teleported there
//      (kinematic bodies move there, pushing what is in the way); static colliders follow theirs;
//   2. the simulation advances by dt;
//   3. dynamic bodies write their pose back to their Transform;
//   4. contacts that started this step are delivered, once per pair of colliders:
//      OnCollisionEnter for two solid colliders, OnTriggerEnter when either is a trigger. Every
//      component of the collider's object (and of its Rigidbody's object, when that is another
//      one) gets the call with a Collision describing the other side, disabled components too
//      so a handler can wake them. Collision::relativeVelocity is the other side's velocity
//      minus the receiver's as they met; Collision::normal points at the receiver.
// A pair counts as touching from its first contact point until it has had none for a few
// steps, so a body resting or sliding on the floor reports the floor once.
// Delivery skips objects destroyed, waiting for destruction or disabled by an earlier handler
// of the same step; a pair is delivered only while both colliders are still live when it comes
// up, and each side only while its own collider is. Handlers may destroy, disable, create and
// push freely: structural changes take effect before the next step or query.
//
// Which pairs report: solid pairs where at least one side is a dynamic body; trigger pairs
// unless both sides are static colliders. Kinematic and static solids do not touch each other.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class Rigidbody;
struct ColliderState;
struct RigidbodyState;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // absent for a static collider
    Vec3 point;
    Vec3 normal;  // surface normal at the point, facing the ray
    float distance = 0;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery : std::uint8_t { Ignore, Collide };

class PhysicsWorld final : public System {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings
    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);  // default (0, -9.81, 0)
    // Contacts closing slower than this (m/s) do not bounce, so resting bodies settle.
    float bounceThreshold() const;
    void SetBounceThreshold(float metresPerSecond);  // default 2
    int solverIterations() const;
    void SetSolverIterations(int iterations);  // default 10

    // --- queries. They see the world as of the last step plus colliders added since; call
    // SyncTransforms first to make them see Transforms moved by hand since then.
    // The first solid collider along the ray within maxDistance whose object's layer is in the
    // mask. Rays starting inside a collider do not report it.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, TriggerQuery triggers = TriggerQuery::Ignore);
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask layerMask = Layers::kDefaultRaycastLayers);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask layerMask = Layers::kDefaultRaycastLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore);
    // Colliders touching or inside the sphere, each once.
    std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius,
                                             LayerMask layerMask = Layers::kDefaultRaycastLayers,
                                             TriggerQuery triggers = TriggerQuery::Ignore);
    bool CheckSphere(Vec3 center, float radius, LayerMask layerMask = Layers::kDefaultRaycastLayers,
                     TriggerQuery triggers = TriggerQuery::Ignore);

    // Applies Transform moves made by hand to the physics world now, instead of at the next
    // step (MovePosition targets still wait for the step).
    void SyncTransforms();

    // --- counters, for tests and tools
    std::uint64_t stepCount() const;
    int bodyCount() const;      // rigid bodies in the world
    int colliderCount() const;  // enabled colliders known to the world

    // engine::System
    void FixedStep(float dt) override;

private:
    friend class Rigidbody;
    friend class Collider;
    struct Impl;

    // Called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyTypeChanged(Rigidbody& body);
    void BodyShapeChanged(Rigidbody& body);
    void TeleportBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderPlacementChanged(Collider& collider);
    void ColliderRoleChanged(Collider& collider);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
