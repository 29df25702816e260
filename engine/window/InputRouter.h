#pragma once
// Turns SDL input events into engine::Input state and pointer calls:
//   keys             by lower-case name ("a", "escape", "space", "left shift", "return")
//   WASD and arrows  the "Horizontal" (D/right +1) and "Vertical" (W/up +1) axes
//   game controllers left stick and d-pad add to the same axes; A and B are the keys
//                    "pad_a" and "pad_b", Start and Back "pad_start" and "pad_back"
//                    each controller also on its own keys and axes (Input::PadKey)
//   mouse, touch     PointerSink calls (mouse id 0, finger id + 1)
// Axes are written only when the devices' value changes, so a bot or a test that sets them
// is not overwritten every frame while nobody touches the keyboard. Losing the window's focus
// releases every held key.

#include <SDL.h>

#include <map>
#include <set>
#include <string>

namespace engine {

class PointerSink;

class InputRouter {
public:
    InputRouter() = default;
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // windowWidth/Height scale touch positions (SDL gives them as 0..1).
    void Handle(const SDL_Event& event, PointerSink* pointers, int windowWidth, int windowHeight);
    // Writes the axes if the devices moved them; call after the frame's events.
    void ApplyAxes();
    // Lets go of every key and axis (focus lost, window closed).
    void ReleaseAll();
    void CloseControllers();

    static std::string KeyName(SDL_Keycode key);
    // Stick value with the dead zone removed and the rest rescaled to 0..1.
    static float StickValue(Sint16 raw);

private:
    void SetKey(const std::string& name, bool held);
    void ControllerButton(SDL_GameControllerButton button, bool held);
    // The same button and stick on the controller's own keys and axes (Input::PadKey).
    void PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool held);
    void ApplyPadAxes(SDL_JoystickID pad);
    void ForgetPad(SDL_JoystickID pad);

    struct PadState {
        float stickX = 0, stickY = 0;
        int dpadX = 0, dpadY = 0;
    };
    std::map<SDL_JoystickID, PadState> pads_;

    std::set<std::string> heldKeys_;
    float stickX_ = 0, stickY_ = 0;
    int padX_ = 0, padY_ = 0;  // d-pad
    float writtenHorizontal_ = 0, writtenVertical_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine
