#pragma once
// Keyboard and controller state as the game reads it: named axes ("Horizontal", "Vertical")
// in -1..1 and keys by name. Whoever owns the window (or a test, or a bot) writes it once per
// frame; game code only reads.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);

    // Held this frame / went down this frame. Keys are named in lower case ("i", "escape").
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static void SetKey(std::string_view key, bool held);
    // --- each game controller on its own, for two people with a controller each. Its keys
    // are PadKey(pad, "a") ("a", "b", "x", "y", "lb", "rb", "start", "back") and its stick,
    // d-pad included, the axes PadKey(pad, "x") and PadKey(pad, "y") (up +1); pad is the id
    // the controller keeps while it stays plugged in.
    static std::string PadKey(int pad, std::string_view name);
    static void SetPadConnected(int pad, bool connected);
    static bool PadConnected(int pad);
    // The controllers plugged in now, in the order they came.
    static std::vector<int> ConnectedPads();

    // Call once per frame before the game updates: "went down" lasts one frame.
    static void NewFrame();
    static void Reset();
};

}  // namespace engine
