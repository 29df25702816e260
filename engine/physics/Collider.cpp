/*
 * Keeps the settings that all collision shapes share and passes changes on to the PhysicsWorld the
 * collider is registered with. The settings live in ColliderState, whose world pointer is null
 * outside a world, so notices are sent only when it is set. A notice leaves marks that the world
 * works off later, not at once. The bounds are worked out here from the Transform chain, without
 * asking Bullet.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    // OnDisable normally took us out already; this covers a world that still lists us.
    if (state_->world != nullptr) {
        state_->world->RemoveCollider(*this);
    }
}

bool Collider::isTrigger() const {
    return state_->isTrigger;
}

void Collider::SetTrigger(bool trigger) {
    if (state_->isTrigger == trigger) {
        return;
    }
    state_->isTrigger = trigger;
    if (state_->world != nullptr) {
        state_->world->ColliderRoleChanged(*this);
    }
}

float Collider::friction() const {
    return state_->material.friction;
}

void Collider::SetFriction(float friction) {
    // Written as a negated test so that NaN is refused too; +infinity needs the second check.
    if (!(friction >= 0) || !std::isfinite(friction)) {
        Log::Error(Str("Collider on '", gameObject().name(), "': friction ", friction,
                       " is not a number >= 0; kept ", state_->material.friction));
        return;
    }
    // The contact hooks read the material through the shape's user pointer, so the world needs no
    // notice of a change.
    state_->material.friction = friction;
}

float Collider::bounciness() const {
    return state_->material.bounciness;
}

void Collider::SetBounciness(float bounciness) {
    if (!(bounciness >= 0 && bounciness <= 1)) {
        Log::Error(Str("Collider on '", gameObject().name(), "': bounciness ", bounciness,
                       " is outside 0..1; kept ", state_->material.bounciness));
        return;
    }
    state_->material.bounciness = bounciness;
}

MaterialCombine Collider::frictionCombine() const {
    return state_->material.frictionCombine;
}
void Collider::SetFrictionCombine(MaterialCombine mode) {
    state_->material.frictionCombine = mode;
}
MaterialCombine Collider::bounceCombine() const {
    return state_->material.bounceCombine;
}
void Collider::SetBounceCombine(MaterialCombine mode) {
    state_->material.bounceCombine = mode;
}

Vec3 Collider::center() const {
    return state_->center;
}

void Collider::SetCenter(Vec3 center) {
    if (!Finite(center)) {
        Log::Error(Str("Collider on '", gameObject().name(), "': centre is not finite; kept"));
        return;
    }
    state_->center = center;
    if (state_->world != nullptr) {
        state_->world->ColliderPlacementChanged(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // The nearest Rigidbody decides, even a disabled one: the search does not go on to a body
        // further up. PhysicsWorld::Impl::DesiredPlacement follows the same rule.
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) {
            return body->isActiveAndEnabled() ? body : nullptr;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Geometry g = Describe();
    const Transform& t = transform();
    const Vec3 s = physics_detail::LossyScale(t);
    // A mirroring (negative) scale must not give negative extents.
    const Vec3 a{std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    const Vec3 c = t.TransformPoint(state_->center);
    const Quat r = t.rotation();
    // Extents of a rotated local box: |R| times the local half sizes.
    auto rotatedExtents = [&](Vec3 half) {
        const Vec3 ex = r * Vec3{half.x, 0, 0};
        const Vec3 ey = r * Vec3{0, half.y, 0};
        const Vec3 ez = r * Vec3{0, 0, half.z};
        // For example, half sizes (1, 2, 3) turned 90 degrees about Z give ex = (0, 1, 0) and ey =
        // (-2, 0, 0), so the extents are (2, 1, 3).
        return Vec3{std::abs(ex.x) + std::abs(ey.x) + std::abs(ez.x),
                    std::abs(ex.y) + std::abs(ey.y) + std::abs(ez.y),
                    std::abs(ex.z) + std::abs(ey.z) + std::abs(ez.z)};
    };
    switch (g.kind) {
        case Geometry::Kind::Box:
            return {c, rotatedExtents(
                           {g.size.x * a.x * 0.5f, g.size.y * a.y * 0.5f, g.size.z * a.z * 0.5f})};
        case Geometry::Kind::Sphere: {
            const float radius = g.radius * std::max({a.x, a.y, a.z});
            return {c, {radius, radius, radius}};
        }
        case Geometry::Kind::Capsule: {
            const int axis = std::clamp(g.axis, 0, 2);
            const float along = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
            const float across = axis == 0   ? std::max(a.y, a.z)
                                 : axis == 1 ? std::max(a.x, a.z)
                                             : std::max(a.x, a.y);
            const float radius = g.radius * across;
            // Half the length of the straight part. Height 2 and radius 0.5 at scale 1 give 0.5,
            // so the box reaches 0.5 + 0.5 = 1 along the axis. The floor of 0 makes a capsule
            // shorter than two radii a ball.
            const float half = std::max(g.height * along * 0.5f - radius, 0.0f);
            Vec3 dir;
            (axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z) = 1.0f;
            const Vec3 d = r * dir * half;
            return {c, {std::abs(d.x) + radius, std::abs(d.y) + radius, std::abs(d.z) + radius}};
        }
    }
    return {c, {}};
}

void Collider::GeometryChanged() {
    state_->geometry = Describe();
    if (state_->world != nullptr) {
        state_->world->ColliderShapeChanged(*this);
    }
}

void Collider::OnEnable() {
    // Subclass constructors set their sizes without calling GeometryChanged, so the description is
    // taken afresh before the world can build from it.
    state_->geometry = Describe();
    PhysicsWorld* world = Engine::Current().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        // Reported once per collider, however often it is enabled.
        if (!state_->warnedNoWorld) {
            state_->warnedNoWorld = true;
            Log::Error(Str("Collider on '", gameObject().name(),
                           "' has no PhysicsWorld to join (add one with "
                           "AddSystem<PhysicsWorld>()); it takes no part in physics"));
        }
        return;
    }
    world->AddCollider(*this);
}

void Collider::OnDisable() {
    // The pointer is still null when OnEnable found no world to join.
    if (state_->world != nullptr) {
        state_->world->RemoveCollider(*this);
    }
}

}  // namespace engine
