#pragma once
// A pressable widget. It needs a Graphic on its object (the target it tints and the area that
// takes pointers; child graphics such as a label count as part of the button).
//
// Events, like a finger on a touch screen:
//   onPress   - a pointer went down on it;
//   onRelease - that pointer went up again, wherever it is then (hold-to-charge);
//   onClick   - after onRelease, when the pointer went up over the button.
// One pointer at a time presses a button; a second finger on a pressed button is swallowed.
// A non-interactable button swallows pointers and does nothing. A press under way when the
// button turns non-interactable still ends with onRelease (no onClick). A press ends without
// events when the button is deactivated, disabled or destroyed; when a drag is handed to a
// scroll view above, onRelease fires and onClick does not.

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Button final : public PointerTarget {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    // Tints multiplied into the target graphic's colour, by state.
    Colour normalColor{1, 1, 1, 1};
    Colour highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Colour pressedColor{0.78f, 0.78f, 0.78f, 1};
    Colour disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic that shows the state; the first Graphic on this object unless set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Held down by a pointer (even when it has slid off the button).
    bool isPressed() const { return pressPointer_ >= 0; }
    State state() const;
    // Re-applies the state tint, after the colours or the target were changed.
    void RefreshTint();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent& event) override;
    void OnPointerEnter(int pointerId) override;
    void OnPointerExit(int pointerId) override;

private:
    Graphic* Target();
    void EndPress();

    bool interactable_ = true;
    int pressPointer_ = -1;
    bool pointerInside_ = false;
    int hoverCount_ = 0;
};

}  // namespace engine
