#pragma once
// Internal to engine/physics: turns a collider's plain geometry and scale into a Bullet shape,
// and reads back what the mass properties need.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class ShapeBuilder {
public:
    // Sizes are scaled by the absolute scale and kept above a small minimum, so a zero scale
    // gives a tiny shape rather than a broken one.
    static std::unique_ptr<btCollisionShape> Build(const Collider::Geometry& geometry, Vec3 scale);
    static btScalar Volume(const btCollisionShape& shape);
    // Radius of the largest ball that fits inside; used to decide when to sweep.
    static btScalar InnerRadius(const btCollisionShape& shape);
};

}  // namespace engine
