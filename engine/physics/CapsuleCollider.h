#pragma once
// A capsule (a cylinder with two half-sphere caps) centred on Collider::center(), along one
// local axis. The height is measured end to end, caps included; a height below two radii
// makes a ball. Scale: the height follows the scale of the capsule's axis, the radius the
// larger of the other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    enum Direction : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = kAxisY);

    float radius() const { return radius_; }  // default 0.5, > 0
    void SetRadius(float radius);
    float height() const { return height_; }  // default 2, > 0
    void SetHeight(float height);
    int direction() const { return direction_; }  // default Y
    void SetDirection(int direction);

protected:
    Geometry Describe() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kAxisY;
};

}  // namespace engine
