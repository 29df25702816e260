#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool ValidSize(Vec3 s) {
    return s.x > 0 && s.y > 0 && s.z > 0 && std::isfinite(s.x) && std::isfinite(s.y) &&
           std::isfinite(s.z);
}

}  // namespace

BoxCollider::BoxCollider(Vec3 size) {
    // No object yet to name in a message: a bad size falls back to the default.
    if (ValidSize(size)) {
        size_ = size;
    }
}

void BoxCollider::SetSize(Vec3 size) {
    if (!ValidSize(size)) {
        Log::Error(Str("BoxCollider on '", gameObject().name(), "': size (", size.x, ", ", size.y,
                       ", ", size.z, ") needs three edges > 0; kept"));
        return;
    }
    size_ = size;
    GeometryChanged();
}

Collider::Geometry BoxCollider::Describe() const {
    Geometry g;
    g.kind = Geometry::Kind::Box;
    g.size = size_;
    return g;
}

}  // namespace engine
