/*
 * Feeds keyboard, mouse, touch and controller events into Input and a PointerSink. Handle takes
 * one event at a time: keys, buttons and each controller's own axes go to Input at once, and
 * pointer events to the sink, while the shared Horizontal and Vertical axes wait in members until
 * ApplyAxes sums them. Stick and d-pad input is therefore recorded twice, in stickX_, stickY_,
 * padX_ and padY_ for the shared axes and in pads_ for the controller's own. Held key names are
 * kept in heldKeys_, from which ApplyAxes works out the key directions and ReleaseAll finds what
 * to let go.
 */
#include "engine/window/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/window/PointerSink.h"

namespace engine {
namespace {

constexpr float kDeadZone = 0.2f;

}  // namespace

InputRouter::~InputRouter() {
    CloseControllers();
}

std::string InputRouter::KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the inner cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

float InputRouter::StickValue(Sint16 raw) {
    // Dividing by 32767 puts -32768 just below -1, so that end is clamped. What lies past the dead
    // zone is stretched to start at 0 rather than jump to 0.2: a raw 16384 is about 0.5 and gives
    // (0.5 - 0.2) / 0.8 = 0.375, with the sign put back by copysign.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float a = std::abs(v);
    if (a < kDeadZone) {
        return 0;
    }
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

// Key changes go through here, controller buttons included, so that heldKeys_ matches what Input
// was told; a key sent to Input directly would be missed by ReleaseAll.
void InputRouter::SetKey(const std::string& name, bool held) {
    if (held) {
        heldKeys_.insert(name);
    } else {
        heldKeys_.erase(name);
    }
    Input::SetKey(name, held);
}

void InputRouter::ControllerButton(SDL_GameControllerButton button, bool held) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            SetKey("pad_a", held);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            SetKey("pad_b", held);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            SetKey("pad_start", held);
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            SetKey("pad_back", held);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            SetKey("pad_x", held);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            SetKey("pad_y", held);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            SetKey("pad_lb", held);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            SetKey("pad_rb", held);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            SetKey("pad_rs", held);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            // A release clears the axis only if it still points that way. With left held and then
            // right pressed, padX_ is 1, and letting go of left leaves it at 1.
            padX_ = held ? -1 : (padX_ < 0 ? 0 : padX_);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            padX_ = held ? 1 : (padX_ > 0 ? 0 : padX_);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            padY_ = held ? 1 : (padY_ > 0 ? 0 : padY_);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            padY_ = held ? -1 : (padY_ < 0 ? 0 : padY_);
            break;
        default:
            break;
    }
}

namespace {

const char* PadButtonName(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "a";
        case SDL_CONTROLLER_BUTTON_B:
            return "b";
        case SDL_CONTROLLER_BUTTON_X:
            return "x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "y";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rb";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "back";
        default:
            return nullptr;
    }
}

}  // namespace

void InputRouter::PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool held) {
    PadState& state = pads_[pad];
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            state.dpadX = held ? -1 : (state.dpadX < 0 ? 0 : state.dpadX);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            state.dpadX = held ? 1 : (state.dpadX > 0 ? 0 : state.dpadX);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            state.dpadY = held ? 1 : (state.dpadY > 0 ? 0 : state.dpadY);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            state.dpadY = held ? -1 : (state.dpadY < 0 ? 0 : state.dpadY);
            break;
        default:
            if (const char* name = PadButtonName(button)) {
                SetKey(Input::PadKey(pad, name), held);
            }
            return;
    }
    ApplyPadAxes(pad);
}

// Stick and d-pad are added and clamped: a stick at 0.6 with the d-pad held right gives 1, not
// 1.6. The lookup creates a zeroed entry for a controller that has none yet.
void InputRouter::ApplyPadAxes(SDL_JoystickID pad) {
    const PadState& state = pads_[pad];
    Input::SetAxis(Input::PadKey(pad, "x"),
                   std::clamp(state.stickX + static_cast<float>(state.dpadX), -1.0f, 1.0f));
    Input::SetAxis(Input::PadKey(pad, "y"),
                   std::clamp(state.stickY + static_cast<float>(state.dpadY), -1.0f, 1.0f));
}

// A controller pulled out lets go of all it held.
void InputRouter::ForgetPad(SDL_JoystickID pad) {
    // These must match the names PadButtonName hands out; a button added there but not here would
    // stay held after its controller is gone.
    for (const char* name : {"a", "b", "x", "y", "lb", "rb", "start", "back"}) {
        SetKey(Input::PadKey(pad, name), false);
    }
    // The zeroed state is written out before the entry goes: erasing alone would leave the last
    // axis values in Input, and calling ApplyPadAxes after the erase would create the entry again.
    pads_[pad] = {};
    ApplyPadAxes(pad);
    pads_.erase(pad);
    Input::SetPadConnected(pad, false);
}

void InputRouter::Handle(const SDL_Event& e, PointerSink* pointers, int windowWidth,
                         int windowHeight) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-downs while a key is held; they change nothing and are
            // dropped.
            if (e.key.repeat == 0) {
                SetKey(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                pointers != nullptr) {
                const auto x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
                // mouseDown_ pairs the calls: an up is passed on only after a down that was, so
                // the real release that follows a focus loss is not reported a second time.
                if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                    mouseDown_ = true;
                    pointers->PointerDown(0, x, y);
                } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
                    mouseDown_ = false;
                    pointers->PointerUp(0, x, y);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && pointers != nullptr) {
                pointers->PointerMove(0, static_cast<float>(e.motion.x),
                                      static_cast<float>(e.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (pointers != nullptr) {
                // Finger ids are small on every platform we run on; keep the id stable.
                const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + 1;
                const float x = e.tfinger.x * static_cast<float>(windowWidth);
                const float y = e.tfinger.y * static_cast<float>(windowHeight);
                if (e.type == SDL_FINGERDOWN) {
                    pointers->PointerDown(id, x, y);
                } else if (e.type == SDL_FINGERMOTION) {
                    pointers->PointerMove(id, x, y);
                } else {
                    pointers->PointerUp(id, x, y);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (controllers_.size() < 8) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    // In this event which is a device index, while the removal, axis and button
                    // events carry the instance id, so the map is keyed by the latter.
                    const SDL_JoystickID id =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (controllers_.count(id) != 0) {
                        SDL_GameControllerClose(pad);  // already open under this id
                    } else {
                        controllers_[id] = pad;
                        Input::SetPadConnected(id, true);
                        Log::Debug(Str("controller connected: ", SDL_GameControllerName(pad)));
                    }
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                ForgetPad(e.cdevice.which);
                stickX_ = stickY_ = 0;
                padX_ = padY_ = 0;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stickX_ = StickValue(e.caxis.value);
                pads_[e.caxis.which].stickX = stickX_;
                ApplyPadAxes(e.caxis.which);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stickY_ = -StickValue(e.caxis.value);  // SDL's y grows downwards
                pads_[e.caxis.which].stickY = stickY_;
                ApplyPadAxes(e.caxis.which);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                             e.type == SDL_CONTROLLERBUTTONDOWN);
            PadButton(e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                      e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
                if (mouseDown_ && pointers != nullptr) {
                    mouseDown_ = false;
                    // The up is sent at (-1, -1), just off the window's top-left corner, since no
                    // cursor position comes with this event.
                    pointers->PointerUp(0, -1, -1);
                }
            }
            break;
        default:
            break;
    }
}

// Opposite keys cancel, and the sum of keys, stick and d-pad is clamped, so D together with a
// stick at 0.5 gives 1. The result is compared with the value last written from here, not with
// what Input holds now, which is how a value set elsewhere survives while the devices rest.
void InputRouter::ApplyAxes() {
    auto held = [this](const char* a, const char* b) {
        return heldKeys_.count(a) != 0 || heldKeys_.count(b) != 0;
    };
    const float keysX = (held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f);
    const float keysY = (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f);
    const float h = std::clamp(keysX + stickX_ + static_cast<float>(padX_), -1.0f, 1.0f);
    const float v = std::clamp(keysY + stickY_ + static_cast<float>(padY_), -1.0f, 1.0f);
    if (h != writtenHorizontal_) {
        Input::SetAxis("Horizontal", h);
        writtenHorizontal_ = h;
    }
    if (v != writtenVertical_) {
        Input::SetAxis("Vertical", v);
        writtenVertical_ = v;
    }
}

void InputRouter::ReleaseAll() {
    // SetKey erases from heldKeys_, so the loop walks a copy; walking the set itself would leave
    // the loop on an erased element.
    const std::set<std::string> held = heldKeys_;
    for (const std::string& key : held) {
        SetKey(key, false);
    }
    stickX_ = stickY_ = 0;
    padX_ = padY_ = 0;
    // Sends the zeros out now instead of waiting for the next call after a frame's events. The
    // keys have to be released first, because ApplyAxes reads heldKeys_.
    ApplyAxes();
    for (auto& [pad, state] : pads_) {
        state = {};
        ApplyPadAxes(pad);
    }
}

void InputRouter::CloseControllers() {
    for (auto& [id, pad] : controllers_) {
        SDL_GameControllerClose(pad);
        Input::SetPadConnected(id, false);
    }
    controllers_.clear();
}

}  // namespace engine
