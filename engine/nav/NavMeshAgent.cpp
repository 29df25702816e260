/*
 * Moves an object over the navigation mesh frame by frame. Update first makes sure the agent
 * stands on the current mesh, re-plans if it had to be placed afresh, then follows the path or
 * coasts on leftover velocity, and last writes the Transform. The agent works from its own surface
 * point; the object's position is read back to place the agent or to notice that other code moved
 * the object. Destination and path are separate state, so a path can be dropped while the
 * destination waits for a new mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-3f;   // m; closer than this to the stopping point is there
constexpr float kMovedTolerance = 1e-3f;  // m; a transform farther off was moved by someone else
constexpr float kPlaceReach = 2.0f;       // m; how far an object may be from the mesh to join it

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ------------------------------------------------------------------ settings

namespace {

bool Accept(const NavMeshAgent& agent, const char* what, float value) {
    if (std::isfinite(value) && value >= 0) {
        return true;
    }
    Log::Error(Str("NavMeshAgent on '", agent.gameObject().name(), "': ", what, " ", value,
                   " refused; it must be a finite value not below 0"));
    return false;
}

}  // namespace

void NavMeshAgent::SetSpeed(float v) {
    if (Accept(*this, "speed", v))
        speed_ = v;
}
void NavMeshAgent::SetAcceleration(float v) {
    if (Accept(*this, "acceleration", v))
        acceleration_ = v;
}
void NavMeshAgent::SetAngularSpeed(float v) {
    if (Accept(*this, "angular speed", v))
        angularSpeed_ = v;
}
void NavMeshAgent::SetStoppingDistance(float v) {
    if (Accept(*this, "stopping distance", v))
        stoppingDistance_ = v;
}
void NavMeshAgent::SetRadius(float v) {
    if (Accept(*this, "radius", v))
        radius_ = v;
}
void NavMeshAgent::SetHeight(float v) {
    if (Accept(*this, "height", v))
        height_ = v;
}
void NavMeshAgent::SetBaseOffset(float v) {
    // Unlike the other settings this one may be negative, so it does not go through Accept.
    if (std::isfinite(v)) {
        baseOffset_ = v;
    } else {
        Log::Error(Str("NavMeshAgent on '", gameObject().name(), "': base offset must be finite"));
    }
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    // While the flag was off the object may have stayed behind. Without this snap the next
    // EnsureOnMesh would take the gap for a move by other code and place the agent back at the
    // object.
    if (on && !updatePosition_ && onMesh_) {
        transform().SetPosition(nextPosition());
    }
    updatePosition_ = on;
}

// ------------------------------------------------------------------ path

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!Finite(target)) {
        Log::Error(Str("NavMeshAgent on '", gameObject().name(), "': destination must be finite"));
        return false;
    }
    NavMeshSystem* nav = FindSystem();
    bool placed = false;
    if (nav == nullptr || !EnsureOnMesh(*nav, placed)) {
        // EnsureOnMesh alone keeps the destination for a later mesh; a failed request forgets it,
        // including one accepted earlier.
        hasDestination_ = false;
        DropPath();
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    return Replan(*nav);
}

float NavMeshAgent::remainingDistance() const {
    // After arrival up to stoppingDistance_ of path may still lie ahead, yet the result is 0.
    return (!hasPath_ || arrived_) ? 0.0f : PathLengthAhead();
}

std::vector<Vec3> NavMeshAgent::corners() const {
    std::vector<Vec3> out;
    if (!hasPath_) {
        return out;
    }
    out.push_back(surfacePosition_);
    out.insert(out.end(), path_.begin() + static_cast<std::ptrdiff_t>(next_), path_.end());
    return out;
}

Vec3 NavMeshAgent::steeringTarget() const {
    return (hasPath_ && next_ < path_.size()) ? path_[next_] : surfacePosition_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    DropPath();
}

// Leaves the destination alone, so EnsureOnMesh can drop a stale path and Update can still
// re-plan. Callers that give up the goal clear hasDestination_ themselves.
void NavMeshAgent::DropPath() {
    hasPath_ = false;
    arrived_ = false;
    path_.clear();
    next_ = 0;
    status_ = NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Replan(NavMeshSystem& nav) {
    NavPath path;
    if (!nav.CalculatePath(surfacePosition_, destination_, path)) {
        hasDestination_ = false;
        DropPath();
        return false;
    }
    path_ = std::move(path.corners);
    next_ = 1;  // corner 0 is where the agent stands
    status_ = path.status;
    hasPath_ = true;
    arrived_ = false;
    // A goal already within the stopping distance counts as reached at once: 1 m of path with a
    // stopping distance of 1.5 m gives -0.5.
    if (PathLengthAhead() - stoppingDistance_ <= kArriveEpsilon) {
        Arrive();
    }
    return true;
}

// Measures from the agent's present position to the next corner, then from corner to corner, so
// the result shrinks as the agent moves.
float NavMeshAgent::PathLengthAhead() const {
    float total = 0;
    Vec3 from = surfacePosition_;
    for (std::size_t i = next_; i < path_.size(); ++i) {
        total += Distance(from, path_[i]);
        from = path_[i];
    }
    return total;
}

void NavMeshAgent::Arrive() {
    arrived_ = true;
    velocity_ = {};
    pathSpeed_ = 0;
}

// ------------------------------------------------------------------ motion

void NavMeshAgent::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) {
        Log::Error(Str("NavMeshAgent on '", gameObject().name(), "': velocity must be finite"));
        return;
    }
    velocity_ = velocity;
    // On a path only this length matters, as FollowPath takes its direction from the corners;
    // Coast uses velocity_ itself.
    pathSpeed_ = velocity.Length();
}

bool NavMeshAgent::Warp(Vec3 position) {
    NavMeshSystem* nav = FindSystem();
    // Place changes state only when it succeeds, so a failed warp leaves position, path and
    // velocity as they were.
    if (nav == nullptr || !Finite(position) || !Place(*nav, position)) {
        Log::Warning(Str("NavMeshAgent on '", gameObject().name(), "': cannot warp to (",
                         position.x, ", ", position.y, ", ", position.z,
                         "): no navigation mesh there"));
        return false;
    }
    ResetPath();
    velocity_ = {};
    pathSpeed_ = 0;
    if (updatePosition_) {
        transform().SetPosition(nextPosition());
    }
    return true;
}

void NavMeshAgent::OnDisable() {
    // It sets off again from rest when enabled.
    velocity_ = {};
    pathSpeed_ = 0;
}

NavMeshSystem* NavMeshAgent::FindSystem() {
    NavMeshSystem* nav =
        Engine::HasCurrent() ? Engine::Current().GetSystem<NavMeshSystem>() : nullptr;
    // Update calls this every frame, so the flag limits the error to once per agent.
    if (nav == nullptr && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Error(Str("NavMeshAgent on '", gameObject().name(),
                       "': the engine has no NavMeshSystem, the agent cannot move"));
    }
    return nav;
}

bool NavMeshAgent::Place(NavMeshSystem& nav, Vec3 objectPosition) {
    NavMeshHit hit;
    // The object's origin sits baseOffset_ above the surface, so the offset is taken off before
    // sampling: at y = 1 with offset 1, the search is around y = 0.
    if (!nav.SamplePosition(objectPosition - Vec3{0, baseOffset_, 0}, kPlaceReach, hit)) {
        return false;
    }
    surfacePosition_ = hit.position;
    onMesh_ = true;
    meshVersion_ = nav.meshVersion();
    // Being back on the mesh re-arms the warning, so the next time the agent loses it is reported
    // again.
    warnedOffMesh_ = false;
    return true;
}

bool NavMeshAgent::EnsureOnMesh(NavMeshSystem& nav, bool& placed) {
    placed = false;
    if (!nav.hasMesh()) {
        // Keep the destination: a later build sends the agent on its way again.
        onMesh_ = false;
        DropPath();
        return false;
    }
    // The object should be where the agent last put it; a larger gap means other code moved it.
    // With updatePosition_ off a gap is normal and is ignored.
    const bool moved = onMesh_ && updatePosition_ &&
                       Distance(transform().position(), nextPosition()) > kMovedTolerance;
    if (onMesh_ && !moved && nav.meshVersion() == meshVersion_) {
        return true;
    }
    // An agent on the mesh that does not write its transform is placed again from its own position
    // after a rebuild, as the object may be elsewhere.
    const Vec3 from = (!onMesh_ || updatePosition_) ? transform().position() : nextPosition();
    if (!Place(nav, from)) {
        onMesh_ = false;
        DropPath();
        if (!warnedOffMesh_) {
            warnedOffMesh_ = true;
            Log::Warning(
                Str("NavMeshAgent on '", gameObject().name(), "' is not on the navigation mesh"));
        }
        return false;
    }
    placed = true;
    return true;
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime();
    // Written as a negation so NaN is turned away too; past this point dt is positive, which the
    // divisions by dt in FollowPath and Coast need.
    if (!(dt > 0)) {
        return;  // paused game time freezes the agent
    }
    NavMeshSystem* nav = FindSystem();
    bool placed = false;
    if (nav == nullptr || !EnsureOnMesh(*nav, placed)) {
        velocity_ = {};
        pathSpeed_ = 0;
        return;
    }
    // The old corners start from another place or belong to an older mesh. Re-planning also clears
    // arrived_, so an agent pushed away after arriving walks back.
    if (placed && hasDestination_) {
        Replan(*nav);
    }
    if (hasPath_ && !arrived_) {
        FollowPath(*nav, dt);
    } else {
        Coast(*nav, dt);
    }
    WriteTransform(dt);
}

void NavMeshAgent::FollowPath(NavMeshSystem& nav, float dt) {
    const float toStop = PathLengthAhead() - stoppingDistance_;
    if (toStop <= kArriveEpsilon) {
        Arrive();
        return;
    }
    const float previous = pathSpeed_;
    float wanted = isStopped_ ? 0.0f : speed_;
    if (autoBraking_ && !isStopped_) {
        // The fastest end-of-frame speed u from which the acceleration a can still stop at
        // the stopping point, after covering (v + u) / 2 * dt this frame:
        // u^2 <= 2a (s - (v + u) dt / 2).
        const float adt = acceleration_ * dt;
        const float c = 2 * acceleration_ * toStop - adt * previous;
        // Positive root of u^2 + adt * u - c = 0. With a = 8, dt = 0.1, 1 m to go and speed 3.5:
        // adt = 0.8, c = 13.2, root is about 7.31 and wanted about 3.26. When the agent is too
        // fast or too close c turns negative, and the clamps give 0, full braking.
        const float root = std::sqrt(std::max(0.0f, adt * adt + 4 * c));
        wanted = std::min(wanted, std::max(0.0f, 0.5f * (root - adt)));
    }
    pathSpeed_ = MoveTowards(pathSpeed_, wanted, acceleration_ * dt);
    // The mean speed over the frame: exact distances under constant acceleration.
    float step = std::min(0.5f * (previous + pathSpeed_) * dt, toStop);
    if (toStop - step <= kArriveEpsilon) {
        step = toStop;  // the last hair: land exactly on the stopping point
    }

    // Walk the corners, sliding on the mesh one straight piece at a time.
    const Vec3 before = surfacePosition_;
    Vec3 at = surfacePosition_;
    float left = step;
    while (left > 0 && next_ < path_.size()) {
        const Vec3 corner = path_[next_];
        const float d = Distance(at, corner);
        Vec3 target = corner;
        // One frame can pass several corners: with 0.5 m left and corners 0.2 m and then 1 m on,
        // the agent reaches the first and goes 0.3 m along the next piece. Taking d == left here
        // also means d is above 0 in the division below.
        if (d <= left) {
            left -= d;
            ++next_;
        } else {
            target = at + (corner - at) * (left / d);
            left = 0;
        }
        Vec3 slid;
        if (!nav.MoveAlongSurface(at, target, slid)) {
            break;
        }
        at = slid;
    }
    surfacePosition_ = at;
    velocity_ = (at - before) / dt;
    // Must come after velocity_ is set from the displacement, because Arrive zeroes it.
    if (step >= toStop) {
        Arrive();
    }
}

void NavMeshAgent::Coast(NavMeshSystem& nav, float dt) {
    // Below 1e-5 m/s the agent counts as at rest, and the mesh query is skipped.
    if (velocity_.SqrLength() < 1e-10f) {
        velocity_ = {};
        return;
    }
    const Vec3 v = MoveTowards(velocity_, Vec3::Zero(), acceleration_ * dt);
    Vec3 slid;
    if (!nav.MoveAlongSurface(surfacePosition_, surfacePosition_ + v * dt, slid)) {
        velocity_ = {};
        return;
    }
    // Taken from the distance really covered, so speed lost against the mesh border is not carried
    // into the next frame.
    velocity_ = (slid - surfacePosition_) / dt;
    surfacePosition_ = slid;
}

void NavMeshAgent::WriteTransform(float dt) {
    Transform& t = transform();
    // Writes only on change: physics follows transforms whose values changed.
    if (updatePosition_ && Distance(t.position(), nextPosition()) > 1e-6f) {
        t.SetPosition(nextPosition());
    }
    const Vec3 heading = Flat(velocity_);
    // At rest there is no direction to face, so the object keeps its last heading.
    if (updateRotation_ && heading.SqrLength() > 1e-8f) {
        const Quat current = t.rotation();
        const Quat turned = RotateTowards(current, Quat::LookRotation(heading), angularSpeed_ * dt);
        // SetRotation advances the transform's change stamp even for an equal value, which would
        // look like movement to whoever follows the stamp.
        if (!(turned == current)) {
            t.SetRotation(turned);
        }
    }
}

}  // namespace engine
