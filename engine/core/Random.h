#pragma once
// The one random source of the process. Seed it once (--seed N, or a test) and every draw
// of a run can be reproduced.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();
    // Uniform integer in [minInclusive, maxInclusive].
    static int Int(int minInclusive, int maxInclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Float(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value() { return Float(0.0f, 1.0f); }
    // True with the given probability (0..1).
    static bool Chance(float probability) { return Value() < probability; }

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
