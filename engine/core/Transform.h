#pragma once
// Position, rotation and scale of a GameObject, with an ordered child list. Every GameObject
// has exactly one, created with it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
    // Turns about the object's own axes by Euler angles (degrees).
    void Rotate(float pitch, float yaw, float roll);
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the object keeps its world pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Position among the parent's children (the drawing and layout order of interfaces).
    int GetSiblingIndex() const;
    // Moves this transform to index among its siblings, clamped to the range; -1 when root.
    void SetSiblingIndex(int index);
    // Direct child by name, or a path "A/B/C"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    // Advances whenever this transform's own values change (used by physics to follow
    // transforms moved by game code).
    std::uint64_t changeStamp() const { return changeStamp_; }

private:
    friend class GameObject;
    friend class Engine;
    Transform() = default;
    void Touch();
    void DetachFromParent();

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;  // structural link, kept valid by the engine
    std::vector<Transform*> children_;
    std::uint64_t changeStamp_ = 0;
};

}  // namespace engine
