#pragma once
// A box, centred on Collider::center(), with edges along the object's local axes.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size);

    // Full edge lengths before scale (default 1 x 1 x 1); every edge must be > 0.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    Geometry Describe() const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
