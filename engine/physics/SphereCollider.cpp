#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SphereCollider::SphereCollider(float radius) {
    // No object yet to name in a message: a bad radius falls back to the default.
    if (radius > 0 && std::isfinite(radius)) {
        radius_ = radius;
    }
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error(Str("SphereCollider on '", gameObject().name(), "': radius ", radius,
                       " must be > 0; kept ", radius_));
        return;
    }
    radius_ = radius;
    GeometryChanged();
}

Collider::Geometry SphereCollider::Describe() const {
    Geometry g;
    g.kind = Geometry::Kind::Sphere;
    g.radius = radius_;
    return g;
}

}  // namespace engine
