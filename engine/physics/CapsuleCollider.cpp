/*
 * Checks and stores the radius, height and axis of a capsule and hands them on as a plain
 * Geometry. Each setter ends in GeometryChanged, which calls Describe again and tells the world,
 * if there is one; a refused value leaves everything as it was.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// NaN fails the first test because every comparison with it is false; isfinite is there for
// +infinity.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}

}  // namespace

// Each argument is judged on its own: (0.3, -1, 2) takes the radius 0.3 and the Z axis but keeps
// the default height of 2.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction) {
    // No object yet to name in a message: bad values fall back to the defaults.
    if (Positive(radius)) {
        radius_ = radius;
    }
    if (Positive(height)) {
        height_ = height;
    }
    if (direction >= kAxisX && direction <= kAxisZ) {
        direction_ = direction;
    }
}

void CapsuleCollider::SetRadius(float radius) {
    if (!Positive(radius)) {
        Log::Error(Str("CapsuleCollider on '", gameObject().name(), "': radius ", radius,
                       " must be > 0; kept ", radius_));
        return;
    }
    radius_ = radius;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!Positive(height)) {
        Log::Error(Str("CapsuleCollider on '", gameObject().name(), "': height ", height,
                       " must be > 0; kept ", height_));
        return;
    }
    height_ = height;
    GeometryChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < kAxisX || direction > kAxisZ) {
        Log::Error(Str("CapsuleCollider on '", gameObject().name(), "': direction ", direction,
                       " is not 0 (X), 1 (Y) or 2 (Z); kept ", direction_));
        return;
    }
    direction_ = direction;
    GeometryChanged();
}

Collider::Geometry CapsuleCollider::Describe() const {
    Geometry g;
    g.kind = Geometry::Kind::Capsule;
    g.radius = radius_;
    g.height = height_;
    g.axis = direction_;
    return g;
}

}  // namespace engine
