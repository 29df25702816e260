#pragma once
// Internal to engine/physics: what a Collider keeps on the Bullet side.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class PhysicsWorld;

// Read by the contact callback through the shape's user pointer; owned by the same state as
// the shape, so it lives exactly as long as the shape does.
struct ColliderMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;
};

struct ColliderState {
    enum class Role : std::uint8_t {
        None,      // not in the world
        Static,    // own static object
        Attached,  // part of a live Rigidbody (solid: a child of its compound; trigger: own object)
        Suspended,  // below a disabled Rigidbody
    };

    // settings
    bool isTrigger = false;
    Vec3 center;
    ColliderMaterial material;
    Collider::Geometry geometry;

    // world membership
    PhysicsWorld* world = nullptr;  // set while registered
    bool warnedNoWorld = false;
    Role role = Role::None;
    Ref<Rigidbody> body;  // Attached / Suspended: the owner

    // Bullet side
    std::unique_ptr<btCollisionShape> shape;  // the leaf shape, scaled
    Vec3 shapeScale{0, 0, 0};                 // the lossy scale the shape was built for
    bool shapeDirty = true;
    std::unique_ptr<btRigidBody>
        object;  // static collider or trigger: massless, never moved by Bullet
    bool objectInWorld = false;
    int group = 0;            // broadphase group the object was added with
    bool inCompound = false;  // attached solid: its shape is a child of the body's compound
    bool roleDirty = false;   // trigger flag changed: rejoin the world
    btTransform localPose = btTransform::getIdentity();  // attached solid: in the body's frame
    std::uint64_t stamp = ~std::uint64_t{0};             // Transform chain stamp last looked at
    bool poseDirty = true;
};

}  // namespace engine
