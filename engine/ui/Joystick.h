#pragma once
// The fixed on-screen joystick: a base image on this object (its area takes the pointer) and
// a handle child that follows the finger. A pointer going down on the base starts the drag;
// Horizontal() and Vertical() are then the handle's offset from the base centre in base radii
// (radius = half the smaller side of the base rect), clamped to the unit circle. Vertical is
// positive upwards, as a player reads the stick, although canvas y grows down. Inside the dead
// zone both read 0. When the pointer goes up the handle springs back and both read 0.
//
// Disabling the component switches the joystick off: it takes no pointers (they stop at its
// image without effect) and reads 0.

#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Joystick final : public PointerTarget {
public:
    // The child drawn at the stick's offset; anchored at the base centre is what looks right.
    Ref<RectTransform> handle;
    float deadZone = 0;     // in base radii, 0..1
    float handleRange = 1;  // how far the handle travels, in base radii

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    bool isDragging() const { return pointer_ >= 0; }
    // The base radius in canvas units as drawn (scales applied).
    float CanvasRadius() const;

protected:
    void OnDisable() override;
    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    void Follow(Vec2 screenPosition);
    void Reset();

    Vec2 value_;
    int pointer_ = -1;
};

}  // namespace engine
