// The HUD's dealings with its widgets: buttons and the joystick. Kept apart so the widget
// toolkit can change without touching the match rules.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/match/HudButtonListener.h"

namespace {

// Lets match code show, enable and read the HUD's shoot and slide buttons and its joystick.
// Interactability goes through ButtonOn, which yields nullptr for an absent object and for one
// without a Button alike; the getter then answers false and the setter does nothing. SetMyJoy
// switches the stick's look, touch and input together.
engine::Button* ButtonOn(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

engine::Joystick* HudButtonListener::Joystick() const {
    return myJoyStick.Get();
}
void HudButtonListener::SetShootBtn(bool active) {
    engine::SetActive(shootBtn, active);
}
void HudButtonListener::SetSlideBtn(bool active) {
    engine::SetActive(slideBtn, active);
}

bool HudButtonListener::ShootBtnInteract() const {
    const engine::Button* b = ButtonOn(shootBtn);
    return b != nullptr && b->interactable();
}
void HudButtonListener::SetShootBtnInteract(bool interactable) {
    if (engine::Button* b = ButtonOn(shootBtn)) {
        b->SetInteractable(interactable);
    }
}
bool HudButtonListener::SlideBtnInteract() const {
    const engine::Button* b = ButtonOn(slideBtn);
    return b != nullptr && b->interactable();
}
void HudButtonListener::SetSlideBtnInteract(bool interactable) {
    if (engine::Button* b = ButtonOn(slideBtn)) {
        b->SetInteractable(interactable);
    }
}

// Tells whether a joystick is attached, not whether SetSetJS has shown or hidden it.
bool HudButtonListener::SetJS() const {
    return static_cast<bool>(myJoyStick);
}
void HudButtonListener::SetSetJS(bool active) {
    if (myJoyStick) {
        myJoyStick->gameObject().SetActive(active);
    }
}

// After SetMyJoy(false) the stick is disabled and reads 0, whatever its own axis holds.
float HudButtonListener::JoystickHorizontal() const {
    const engine::Joystick* js = myJoyStick.Get();
    return js != nullptr && js->isActiveAndEnabled() ? js->Horizontal() : 0.0f;
}
float HudButtonListener::JoystickVertical() const {
    const engine::Joystick* js = myJoyStick.Get();
    return js != nullptr && js->isActiveAndEnabled() ? js->Vertical() : 0.0f;
}

void HudButtonListener::SetMyJoy(bool turnOn) {
    // Both images take the base's red, green and blue; alpha becomes 1 or 0, so a half-clear tint
    // is not kept.
    const engine::Colour base = jsFixed ? jsFixed->color : engine::Colour{1, 1, 1, 1};
    for (engine::Image* image : {jsFixed.Get(), jsHandle.Get()}) {
        if (image != nullptr) {
            image->color = {base.r, base.g, base.b, turnOn ? 1.0f : 0.0f};
        }
    }
    // Alpha 0 leaves the object active, so its touch area is switched separately.
    if (jsFixed) {
        jsFixed->raycastTarget = turnOn;
    }
    if (myJoyStick) {
        myJoyStick->SetEnabled(turnOn);
    }
}
