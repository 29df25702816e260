#pragma once
// Walks its object over the navigation mesh of the engine's NavMeshSystem. Give it a
// destination and, every frame of scaled game time, it moves the object's Transform along the
// path corners: speeding up and braking within its acceleration, never faster than its speed,
// turning the object's heading toward its motion at its angular speed, and keeping to the
// walkable surface (transform y = surface height + baseOffset). Physics, if any, follows the
// moved transform on its own.
//
// The agent keeps exactly to the path's straight segments: direction changes at a corner are
// immediate, so it never cuts a corner into an obstacle; the acceleration limits its speed
// along the path. Agents do not avoid each other.
//
// A disabled agent (SetEnabled(false)) neither moves nor steers; it keeps its path and sets
// off again from rest when enabled. When the mesh is rebuilt the agent re-plans to its
// destination; without a mesh it reports PathInvalid and stands still.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;

    // --- movement settings (negative or non-finite values are refused with an error)
    float speed() const { return speed_; }  // top speed, m/s
    void SetSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }  // m/s^2, for speeding up and braking
    void SetAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return angularSpeed_; }  // heading turn rate, degrees/s
    void SetAngularSpeed(float degreesPerSecond);
    // The agent stops this far (along the path) before the end.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres);
    // Brake so as to come to rest at the stopping point; without it the agent arrives at full
    // speed and stops dead.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }

    // --- body (the mesh itself is built for NavMeshBuildSettings::agentRadius/agentHeight)
    float radius() const { return radius_; }
    void SetRadius(float metres);
    float height() const { return height_; }
    void SetHeight(float metres);
    // Height of the object's origin above the surface it stands on.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float metres);

    // --- what the agent writes to its Transform
    // Off: the agent still moves (nextPosition) but leaves the transform alone; turning it on
    // again puts the transform at the agent.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // --- destination and path
    // Plans a path from the agent to target at once. False (and PathInvalid) when there is no
    // mesh or the agent is not on it; a target off the mesh or unreachable gives a partial
    // path to the nearest reachable point, and true.
    bool SetDestination(Vec3 target);
    // The target last accepted by SetDestination.
    Vec3 destination() const { return destination_; }
    // The path stays after arrival, until ResetPath, Warp or a new destination.
    bool hasPath() const { return hasPath_; }
    // Status of the current path; PathInvalid while the agent has none.
    NavMeshPathStatus pathStatus() const { return status_; }
    // Distance along the corners from the agent to the path's end; exactly 0 once it has
    // arrived (within the stopping distance) and 0 without a path.
    float remainingDistance() const;
    // The agent's surface position followed by the corners still ahead.
    std::vector<Vec3> corners() const;
    // The corner the agent is heading for (its own position when it has no path).
    Vec3 steeringTarget() const;
    // Forgets the path and destination; the agent coasts to rest.
    void ResetPath();
    // Stopped: the agent brakes to rest on its path and keeps the path.
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool stopped) { isStopped_ = stopped; }

    // --- motion
    // Current velocity in world space, m/s.
    Vec3 velocity() const { return velocity_; }
    // Overrides the velocity. On a path it sets the speed along the path; without one the
    // agent slides with it (on the mesh) and brakes to rest.
    void SetVelocity(Vec3 velocity);
    // Where the agent's object is (or would be, with updatePosition off).
    Vec3 nextPosition() const { return surfacePosition_ + Vec3{0, baseOffset_, 0}; }
    // Places the agent on the mesh near position at once, at rest, without a path. False
    // (and nothing moved) when the mesh has no point near it.
    bool Warp(Vec3 position);
    bool isOnNavMesh() const { return onMesh_; }

protected:
    void OnDisable() override;
    void Update() override;

private:
    NavMeshSystem* FindSystem();
    // Keeps the agent on the current mesh, placing it afresh at its object when it is not yet
    // on it, the mesh was rebuilt or something else moved the object (placed is then set).
    // False when there is no mesh or no mesh point near the object.
    bool EnsureOnMesh(NavMeshSystem& nav, bool& placed);
    bool Place(NavMeshSystem& nav, Vec3 objectPosition);
    bool Replan(NavMeshSystem& nav);
    void DropPath();
    float PathLengthAhead() const;
    void FollowPath(NavMeshSystem& nav, float dt);
    void Coast(NavMeshSystem& nav, float dt);
    void Arrive();
    void WriteTransform(float dt);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0;
    bool autoBraking_ = true;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    float baseOffset_ = 0;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    Vec3 destination_;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool isStopped_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> path_;  // planned corners, start first
    std::size_t next_ = 0;    // index in path_ of the corner ahead

    Vec3 surfacePosition_;  // on the walkable surface
    Vec3 velocity_;
    float pathSpeed_ = 0;  // speed along the path, before corners shorten the displacement
    bool onMesh_ = false;
    std::uint64_t meshVersion_ = 0;  // of the mesh surfacePosition_ and path_ belong to
    bool warnedNoSystem_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace engine
