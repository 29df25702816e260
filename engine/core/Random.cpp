/*
 * Draws all numbers from one 64-bit Mersenne Twister, created on first use from the stored seed.
 * Each draw advances that shared state, so adding or reordering calls changes the values that
 * follow.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t gSeed = 1;
}

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 generator(gSeed);
    return generator;
}

void Random::InitState(std::uint64_t seed) {
    gSeed = seed;
    Engine().seed(seed);
}

std::uint64_t Random::Seed() {
    return gSeed;
}

int Random::Int(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // Rejection sampling keeps the draw uniform and the same on every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(maxInclusive) - minInclusive + 1;
    // A multiple of span: for a span of 6 it is UINT64_MAX - 3, so the top four values are
    // redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = Engine()();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Float(float minInclusive, float maxInclusive) {
    // Keeps the top 53 bits, as many as a double holds exactly.
    const double unit = static_cast<double>(Engine()() >> 11) / static_cast<double>(1ULL << 53);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace engine
