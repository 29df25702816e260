/*
 * Keeps axis values and key states in two process-wide maps, written by the setters and read by
 * the getters, where an unknown name reads as 0 or not pressed. NewFrame has to run before the
 * frame's SetKey calls, or it would erase the new presses.
 */
#include "engine/input/Input.h"

#include <map>

namespace engine {
namespace {

struct KeyState {
    bool held = false;
    bool down = false;
};

std::map<std::string, float, std::less<>>& Axes() {
    static std::map<std::string, float, std::less<>> axes;
    return axes;
}

std::map<std::string, KeyState, std::less<>>& Keys() {
    static std::map<std::string, KeyState, std::less<>> keys;
    return keys;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    const auto it = Axes().find(name);
    return it == Axes().end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string_view name, float value) {
    Axes()[std::string(name)] = value < -1 ? -1 : (value > 1 ? 1 : value);
}

bool Input::GetKey(std::string_view key) {
    const auto it = Keys().find(key);
    return it != Keys().end() && it->second.held;
}

bool Input::GetKeyDown(std::string_view key) {
    const auto it = Keys().find(key);
    return it != Keys().end() && it->second.down;
}

void Input::SetKey(std::string_view key, bool held) {
    KeyState& k = Keys()[std::string(key)];
    // Only a change from up to held counts as a press, and it sticks until NewFrame: SetKey true
    // then false within one frame leaves down true and held false.
    k.down = k.down || (held && !k.held);
    k.held = held;
}

void Input::NewFrame() {
    for (auto& [name, key] : Keys()) {
        key.down = false;
    }
}

void Input::Reset() {
    Axes().clear();
    Keys().clear();
}

}  // namespace engine
