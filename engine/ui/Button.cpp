/*
 * Turns pointer events into press, release and click events and keeps the graphic's tint matching.
 * One pointer owns a press from down to up or cancel. The visible state is computed from the
 * flags, not stored, so handlers change those first and then call RefreshTint.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Checked at Start so the graphic may be added after the button.
void Button::Start() {
    if (Target() == nullptr) {
        Log::Error(Str("button '", gameObject().name(),
                       "' has no Graphic on its object: it cannot be drawn or pressed"));
    }
}

void Button::OnEnable() {
    RefreshTint();
}

// Drops a press without raising onRelease. The normal colour is set directly because RefreshTint
// would pick disabledColor for a non-interactable button.
void Button::OnDisable() {
    pressPointer_ = -1;
    pointerInside_ = false;
    hoverCount_ = 0;
    if (Graphic* g = Target()) {
        g->SetTint(normalColor);
    }
}

Graphic* Button::Target() {
    if (targetGraphic.IsNull()) {
        targetGraphic = gameObject().GetComponent<Graphic>();
    }
    return targetGraphic.Get();
}

// A press in progress is kept: its release still raises onRelease, but no click.
void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

// Disabled outranks pressed, and pressed outranks highlighted. A press dragged off the button
// shows as highlighted or normal, depending on hoverCount_.
Button::State Button::state() const {
    if (!interactable_) {
        return State::Disabled;
    }
    if (isPressed() && pointerInside_) {
        return State::Pressed;
    }
    return hoverCount_ > 0 ? State::Highlighted : State::Normal;
}

void Button::RefreshTint() {
    Graphic* g = Target();
    if (g == nullptr) {
        return;
    }
    switch (state()) {
        case State::Normal:
            g->SetTint(normalColor);
            break;
        case State::Highlighted:
            g->SetTint(highlightedColor);
            break;
        case State::Pressed:
            g->SetTint(pressedColor);
            break;
        case State::Disabled:
            g->SetTint(disabledColor);
            break;
    }
}

bool Button::OnPointerDown(const PointerEvent& event) {
    if (!interactable_ || isPressed()) {
        return false;
    }
    pressPointer_ = event.pointerId;
    pointerInside_ = true;
    RefreshTint();
    onPress.Raise();
    return true;
}

void Button::OnPointerDrag(const PointerEvent& event) {
    if (event.pointerId == pressPointer_ && pointerInside_ != event.overTarget) {
        pointerInside_ = event.overTarget;
        RefreshTint();
    }
}

void Button::EndPress() {
    pressPointer_ = -1;
    pointerInside_ = false;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEvent& event) {
    if (event.pointerId != pressPointer_) {
        return;
    }
    // Ends the press before raising events, so handlers already see the button released.
    EndPress();
    onRelease.Raise();
    // A release handler may have switched the button off or hidden it.
    if (event.overTarget && interactable_ && isActiveAndEnabled() && !IsDestroying()) {
        onClick.Raise();
    }
}

void Button::OnPointerCancel(const PointerEvent& event) {
    if (event.pointerId != pressPointer_) {
        return;
    }
    EndPress();
    onRelease.Raise();
}

// Counts pointers instead of keeping a flag: with two over the button, one leaving gives 1 and it
// stays highlighted.
void Button::OnPointerEnter(int /*pointerId*/) {
    ++hoverCount_;
    RefreshTint();
}

void Button::OnPointerExit(int /*pointerId*/) {
    // OnDisable zeroes the count, so an exit may arrive without a counted enter.
    if (hoverCount_ > 0) {
        --hoverCount_;
    }
    RefreshTint();
}

}  // namespace engine
