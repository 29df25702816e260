#pragma once
// A careless player for soak runs: every frame it may tap somewhere, drag across the screen,
// hold or release a key or move the stick, at random, on whatever screen is up. It never looks
// at what is shown. Its draws come from a source of its own, so the game's random stream is the
// one a person would get. It lives for the whole run.

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Vec2.h"

class RandomInput : public engine::Component {
public:
    void Seed(std::uint64_t seed) { random_.seed(seed); }
    std::uint64_t taps() const { return taps_; }
    std::uint64_t keys() const { return keys_; }

protected:
    void Awake() override;
    void Update() override;

private:
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    engine::Vec2 AnyPoint();

    std::mt19937_64 random_{1};
    int dragFrames_ = 0;  // frames left in the drag under way; 0: no pointer down
    engine::Vec2 dragAt_{};
    engine::Vec2 dragStep_{};
    std::string heldKey_;
    int keyFrames_ = 0;
    std::uint64_t taps_ = 0;
    std::uint64_t keys_ = 0;
};
