/*
 * Holds each object's place in the hierarchy and converts between local and world space. Only
 * local position, rotation and scale are stored; world values are worked out by walking up the
 * parents on each read, so moving a parent needs no update of its children. World setters convert
 * into the parent's space and go through the local setters, which stamp the change.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Shared by all transforms, so a larger stamp means a later change, whichever transform it was on.
std::uint64_t gStamp = 0;

Vec3 DivideSafe(Vec3 v, Vec3 s) {
    // An axis scaled to nearly nothing cannot be undone, so it gives 0 instead of infinity.
    auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

void Transform::Touch() {
    // Marks this transform alone: children keep their old stamps although their world position may
    // have moved.
    changeStamp_ = ++gStamp;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quat q) {
    // Inverse() only negates x, y and z, which is the true inverse for unit quaternions alone.
    localRotation_ = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ != nullptr ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(float pitch, float yaw, float roll) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    SetLocalRotation(localRotation_ * Quat::Euler(pitch, yaw, roll));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (dir.SqrLength() > 1e-12f) {
        SetRotation(Quat::LookRotation(dir, up));
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale first, then rotate, then move. For a root at (10, 0, 0) with yaw 90 and scale 2, local
    // (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    return position() + rotation() * scaled;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return DivideSafe(rotation().Inverse() * (world - position()), localScale_);
}

Transform* Transform::GetChild(int index) const {
    return (index >= 0 && index < childCount()) ? children_[static_cast<std::size_t>(index)]
                                                : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    // Taken out first, so the index counts the other siblings only: moving A to 1 in A, B, C gives
    // B, A, C. Anything past the end lands last.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

// Goes down one level per slash-separated part, taking the first child with that name. A missing
// part ends the walk with nullptr, and so does an empty path.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : node->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node == this ? nullptr : node);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at the transform itself, so it counts as its own child; SetParent relies on that to
    // refuse parenting to itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::DetachFromParent() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error(Str("cannot parent '", gameObject().name(), "' under its own descendant"));
        return;
    }
    // Read before detaching, because both depend on the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    } else {
        // Local values stay as they were, so the object may jump in the world; no setter has run
        // here to stamp the change.
        Touch();
    }
    // A root is treated as having an active parent.
    Engine::Current().RefreshActive(
        gameObject(), parent_ == nullptr || parent_->gameObject().activeInHierarchy());
}

}  // namespace engine
