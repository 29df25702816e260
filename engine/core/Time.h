#pragma once
// Frame timing. The engine runs on a virtual clock: whoever drives Engine::Step says how much
// real time passed, so tests and the headless game step it without sleeping.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;              // scaled game time since start
    double unscaledTime = 0;      // real time since start
    double fixedTime = 0;         // game time of the last fixed step
    float deltaTime = 0;          // scaled, this frame (fixedDeltaTime inside FixedUpdate)
    float unscaledDeltaTime = 0;  // real, this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 0.25f;  // longer frames are cut so physics cannot spiral
    std::uint64_t frameCount = 0;
    bool inFixedTimeStep = false;
    // While above 0, game time stands still whatever the time scale says (a full-screen ad
    // covers the game); real time runs on. Counted, so that two holders cannot free each other.
    int holds = 0;
};

// Reads of the current engine's clock, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    // Game time stops from the next frame on until every Hold has its Release; the time scale
    // the game sets meanwhile applies after. A Release without a Hold does nothing.
    static void Hold();
    static void Release();
    static bool held();
};

}  // namespace engine
