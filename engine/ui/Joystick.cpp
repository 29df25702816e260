/*
 * Turns the position of one captured pointer into a stick value and a handle offset. Pressing
 * stores the pointer id, and other pointers are ignored until release, cancel or disabling calls
 * Reset.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

float Joystick::CanvasRadius() const {
    const Rect r = RectTransform::Of(gameObject()).WorldRect();
    return std::min(r.width, r.height) * 0.5f;
}

void Joystick::Follow(Vec2 screenPosition) {
    const LayoutFrame frame = RectTransform::Of(gameObject()).Frame();
    const float radius = std::min(frame.rect.width, frame.rect.height) * 0.5f;
    // Written this way to catch NaN as well as an empty base, before the divisions below.
    if (!(radius > 0)) {
        value_ = {};
        return;
    }
    // Work in the base's own space so a scaled joystick reads the same.
    const Vec2 local = frame.FromCanvas(ScreenToCanvas(screenPosition)) - frame.rect.center();
    // The y flip makes up positive: with radius 100, a finger 50 right of and 50 above the centre
    // gives (0.5, 0.5).
    Vec2 stick{local.x / radius, -local.y / radius};
    if (stick.SqrLength() > 1) {
        stick = stick.Normalized();
    }
    // The dead zone affects only the reported value; the handle still follows the finger, with y
    // flipped back to canvas direction.
    value_ = stick.Length() < deadZone ? Vec2{} : stick;
    if (RectTransform* h = handle.Get()) {
        h->anchoredPosition = Vec2{stick.x, -stick.y} * (radius * handleRange);
    }
}

void Joystick::Reset() {
    pointer_ = -1;
    value_ = {};
    if (RectTransform* h = handle.Get()) {
        h->anchoredPosition = {};
    }
}

void Joystick::OnDisable() {
    Reset();
}

bool Joystick::OnPointerDown(const PointerEvent& event) {
    if (pointer_ >= 0) {
        return false;  // already held by another finger
    }
    pointer_ = event.pointerId;
    Follow(event.screenPosition);
    return true;
}

void Joystick::OnPointerDrag(const PointerEvent& event) {
    if (event.pointerId == pointer_) {
        Follow(event.screenPosition);
    }
}

void Joystick::OnPointerUp(const PointerEvent& event) {
    if (event.pointerId == pointer_) {
        Reset();
    }
}

void Joystick::OnPointerCancel(const PointerEvent& event) {
    OnPointerUp(event);
}

}  // namespace engine
