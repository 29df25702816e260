#pragma once
// A ball, centred on Collider::center(). A non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius);

    // Before scale (default 0.5); must be > 0.
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    Geometry Describe() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
