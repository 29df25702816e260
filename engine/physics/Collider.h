#pragma once
// Base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider).
//
// Where a collider belongs is decided by the hierarchy, as in most engines:
// - on the object of a Rigidbody, or on any object below it, the shape is part of that body
//   (a compound of all its colliders) and moves with it;
// - with no Rigidbody above it the collider is static: it does not fall or get pushed, but
//   moving its Transform by hand still moves it;
// - below a disabled Rigidbody it takes no part until the body is enabled again.
// The shape follows the scale of its Transform chain. A trigger reports OnTriggerEnter and
// pushes nothing. Disabling the component (or its object) takes the shape out of every contact
// and query; enabling puts it back.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

// How the friction (or bounciness) of two touching colliders is mixed. When the two sides ask
// for different modes, the one later in this list wins.
enum class MaterialCombine : std::uint8_t { Average, Minimum, Multiply, Maximum };

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const {
        const Vec3 lo = min();
        const Vec3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
};

class Collider : public Component {
public:
    ~Collider() override;

    // --- behaviour
    bool isTrigger() const;
    void SetTrigger(bool trigger);

    // --- material (defaults: friction 0.6, bounciness 0, both averaged)
    float friction() const;
    void SetFriction(float friction);  // >= 0
    float bounciness() const;
    void SetBounciness(float bounciness);  // 0..1
    MaterialCombine frictionCombine() const;
    void SetFrictionCombine(MaterialCombine mode);
    MaterialCombine bounceCombine() const;
    void SetBounceCombine(MaterialCombine mode);

    // --- placement
    // Offset of the shape in the local space of this object's Transform (scaled with it).
    Vec3 center() const;
    void SetCenter(Vec3 center);

    // The enabled Rigidbody this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as its Transform places it now.
    Bounds bounds() const;

    // The plain description of a shape, before scale; the physics world builds from it.
    struct Geometry {
        enum class Kind : std::uint8_t { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vec3 size{1, 1, 1};   // box
        float radius = 0.5f;  // sphere, capsule
        float height = 2.0f;  // capsule, end to end
        int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z
    };

protected:
    Collider();

    // The subclass's current shape parameters.
    virtual Geometry Describe() const = 0;
    // Subclasses call this after a shape parameter changed.
    void GeometryChanged();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace engine
