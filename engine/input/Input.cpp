/*
 * Keeps input as process-wide tables: axis values by name, key states by name and a list of
 * connected pads. Keyboard and pad keys share one table, kept apart by the prefix PadKey adds. In
 * a frame NewFrame comes first, then the SetKey and SetAxis calls, then the game's reads; NewFrame
 * after SetKey would wipe the new presses.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct KeyState {
    bool held = false;
    bool down = false;
};

// Built on first use, and std::less<> lets find take a string_view without making a string.
std::map<std::string, float, std::less<>>& Axes() {
    static std::map<std::string, float, std::less<>> axes;
    return axes;
}

std::map<std::string, KeyState, std::less<>>& Keys() {
    static std::map<std::string, KeyState, std::less<>> keys;
    return keys;
}

std::vector<int>& Pads() {
    static std::vector<int> pads;
    return pads;
}

}  // namespace

// PadKey(0, "a") gives "pad0:a".
std::string Input::PadKey(int pad, std::string_view name) {
    std::string key = "pad" + std::to_string(pad) + ":";
    key += name;
    return key;
}

void Input::SetPadConnected(int pad, bool connected) {
    std::vector<int>& pads = Pads();
    const auto it = std::find(pads.begin(), pads.end(), pad);
    // Repeated reports change nothing; a pad that leaves and returns goes to the end.
    if (connected && it == pads.end()) {
        pads.push_back(pad);
    } else if (!connected && it != pads.end()) {
        pads.erase(it);
    }
}

bool Input::PadConnected(int pad) {
    const std::vector<int>& pads = Pads();
    return std::find(pads.begin(), pads.end(), pad) != pads.end();
}

std::vector<int> Input::ConnectedPads() {
    return Pads();
}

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
    // Computed before held is overwritten. A press and release within one frame leaves down true,
    // so a quick tap is still seen.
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
    Pads().clear();
}

}  // namespace engine
