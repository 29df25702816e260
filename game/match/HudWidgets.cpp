// The HUD's dealings with its widgets: button interactability, the joystick. Kept apart so the
// widget toolkit can change without touching the match rules.

#include "engine/core/GameObject.h"
#include "game/match/HudButtonListener.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

bool gShootInteractable = true;
bool gSlideInteractable = true;
bool gJoystickOn = false;

}  // namespace

engine::Joystick* HudButtonListener::Joystick() const { return nullptr; }
void HudButtonListener::SetShootBtn(bool active) { SetActive(shootBtn, active); }
void HudButtonListener::SetSlideBtn(bool active) { SetActive(slideBtn, active); }
bool HudButtonListener::ShootBtnInteract() const { return shootBtn && gShootInteractable; }
void HudButtonListener::SetShootBtnInteract(bool interactable) { gShootInteractable = interactable; }
bool HudButtonListener::SlideBtnInteract() const { return slideBtn && gSlideInteractable; }
void HudButtonListener::SetSlideBtnInteract(bool interactable) { gSlideInteractable = interactable; }
bool HudButtonListener::SetJS() const { return !myJoyStick.IsNull(); }
void HudButtonListener::SetSetJS(bool /*active*/) {}
float HudButtonListener::JoystickHorizontal() const { return 0; }
float HudButtonListener::JoystickVertical() const { return 0; }
void HudButtonListener::SetMyJoy(bool turnOn) { gJoystickOn = turnOn; }
