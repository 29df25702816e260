#pragma once
// Base of the widgets that take pointers (Button, Joystick, ScrollRect, InputField). The
// UISystem finds the topmost raycast graphic under a pointer and hands the pointer to the
// nearest enabled PointerTarget on that graphic's object or above it; when there is none the
// interface still swallows the pointer.
//
// A target that takes a pointer down captures it: every later move and the release go to it,
// wherever the pointer is, until the pointer goes up.

#include "engine/core/Component.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Canvas;

struct PointerEvent {
    int pointerId = 0;
    Vec2 screenPosition;
    Vec2 pressScreenPosition;  // where the pointer went down
    // The pointer is over this target now: the topmost hit there routes to it.
    bool overTarget = false;
};

class PointerTarget : public Component {
public:
    // The root canvas of this widget, or nullptr outside any canvas.
    Canvas* canvas() const;
    // Screen pixels to canvas units of this widget's canvas.
    Vec2 ScreenToCanvas(Vec2 screen) const;

protected:
    friend class UISystem;
    PointerTarget() = default;

    // True to capture the pointer. Returning false still swallows it (nothing below sees it).
    virtual bool OnPointerDown(const PointerEvent& /*event*/) { return false; }
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // The capture ended without a release: a drag was handed to a scroll view above.
    virtual void OnPointerCancel(const PointerEvent& /*event*/) {}
    // A pointer that is not pressed (a mouse) moved onto or off this target.
    virtual void OnPointerEnter(int /*pointerId*/) {}
    virtual void OnPointerExit(int /*pointerId*/) {}
    // Targets that use drags themselves keep them; others give a drag up to a scroll view.
    virtual bool HandlesDrag() const { return false; }
};

}  // namespace engine
