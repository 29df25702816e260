/*
 * Turns a collider's plain geometry into a Bullet shape at a given scale, and measures such shapes
 * for mass and sweep decisions. Build works from absolute scales and clamps sizes to a small
 * minimum, so its result has some volume even for a zero scale. Volume and InnerRadius then switch
 * on Bullet's own shape type, so they need only the finished shape and not the geometry behind it.
 * They know the three types Build makes and answer 0 for the rest.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr btScalar kMinSize = 1e-3f;
// Bullet's usual convex margin; thin boxes get a smaller one so their faces stay flat.
constexpr btScalar kBoxMargin = 0.04f;

}  // namespace

std::unique_ptr<btCollisionShape> ShapeBuilder::Build(const Collider::Geometry& g, Vec3 scale) {
    // A negative scale mirrors the object, and these shapes are symmetric, so only its size
    // matters.
    const Vec3 a{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    switch (g.kind) {
        case Collider::Geometry::Kind::Box: {
            const btVector3 half(std::max(g.size.x * a.x * 0.5f, kMinSize),
                                 std::max(g.size.y * a.y * 0.5f, kMinSize),
                                 std::max(g.size.z * a.z * 0.5f, kMinSize));
            auto box = std::make_unique<btBoxShape>(half);
            // A quarter of the thinnest half extent caps the margin: a half thickness of 0.05
            // gives 0.0125, and the full 0.04 applies from 0.16 up. The outer size stays the same,
            // since Bullet takes the margin out of the box's core.
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.25f));
            return box;
        }
        case Collider::Geometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(g.radius * std::max({a.x, a.y, a.z}), kMinSize));
        case Collider::Geometry::Kind::Capsule: {
            const int axis = std::clamp(g.axis, 0, 2);
            const float along = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
            const float across = axis == 0   ? std::max(a.y, a.z)
                                 : axis == 1 ? std::max(a.x, a.z)
                                             : std::max(a.x, a.y);
            // The radius grows with the larger of the two scales across the axis. Height counts
            // the caps, so height 2 and radius 0.5 at scale 1 leave a straight part of 1. A height
            // below the diameter clamps to 0 and gives a ball.
            const btScalar radius = std::max(g.radius * across, kMinSize);
            // Bullet's height is the straight part between the two cap centres.
            const btScalar straight = std::max(g.height * along - 2.0f * radius, 0.0f);
            if (axis == 0) {
                return std::make_unique<btCapsuleShapeX>(radius, straight);
            }
            if (axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(radius, straight);
            }
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    // Reached when kind matches none of the cases; the caller still gets a shape and not null.
    return std::make_unique<btSphereShape>(kMinSize);
}

btScalar ShapeBuilder::Volume(const btCollisionShape& shape) {
    constexpr btScalar kPi = 3.14159265358979f;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btScalar r = c.getRadius();
            // The cylinder between the cap centres plus the two caps, which together make one full
            // ball. The X and Z capsules report the same shape type, so this covers them too.
            return kPi * r * r * (2.0f * c.getHalfHeight()) + 4.0f / 3.0f * kPi * r * r * r;
        }
        default:
            return 0;
    }
}

btScalar ShapeBuilder::InnerRadius(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // The nearest pair of faces limits the ball: half extents 1, 0.2 and 3 give 0.2.
            return h[h.minAxis()];
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE:
            return static_cast<const btCapsuleShape&>(shape).getRadius();
        default:
            return 0;
    }
}

}  // namespace engine
