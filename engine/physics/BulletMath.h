#pragma once
// Internal to engine/physics: conversions between engine math and Bullet math, and the small
// pose helpers shared by the physics sources. Game code never includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat{q.x(), q.y(), q.z(), q.w()}.Normalized();
}

inline btTransform MakePose(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}

// Component-wise product of the local scales up to the root (rotation ignored, as a shape can
// only take an axis-aligned scale).
inline Vec3 LossyScale(const Transform& transform) {
    Vec3 s = transform.localScale();
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
        const Vec3 p = t->localScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

// The newest change stamp on the way from this Transform to the root: it moves whenever this
// Transform or any parent is moved, turned, scaled or re-parented.
inline std::uint64_t ChainStamp(const Transform& transform) {
    std::uint64_t stamp = 0;
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        stamp = std::max(stamp, t->changeStamp());
    }
    return stamp;
}

// Handles travel through Bullet's integer user slots (index, generation); Bullet never holds
// an engine pointer. A rigid body carries its Rigidbody's handle, a static or trigger object
// its Collider's, and every leaf shape its Collider's, so a contact names the exact collider.
inline void StoreHandle(btCollisionShape& shape, HandleId id) {
    shape.setUserIndex(static_cast<int>(id.index));
    shape.setUserIndex2(static_cast<int>(id.generation));
}
inline HandleId LoadHandle(const btCollisionShape& shape) {
    return {static_cast<std::uint32_t>(shape.getUserIndex()),
            static_cast<std::uint32_t>(shape.getUserIndex2())};
}
inline void StoreHandle(btCollisionObject& object, HandleId id) {
    object.setUserIndex(static_cast<int>(id.index));
    object.setUserIndex2(static_cast<int>(id.generation));
}
inline HandleId LoadHandle(const btCollisionObject& object) {
    return {static_cast<std::uint32_t>(object.getUserIndex()),
            static_cast<std::uint32_t>(object.getUserIndex2())};
}

inline bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr btScalar kEps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) {
        return false;
    }
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace engine::physics_detail
