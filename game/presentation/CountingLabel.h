#pragma once
// A label that counts up from 0 to endingValue, one step a frame, and can finish with a bounce
// (twice its size back to normal over a second of real time, so it bounces on a paused
// result screen too). Needs a Text on its object.

#include <cstdint>

#include "engine/core/Component.h"

class CountingLabel : public engine::Component {
public:
    // index once the count has ended.
    static constexpr std::int32_t kStopped = 99999999;

    // --- scene data
    bool endingAnimation = false;
    std::int32_t endingValue = 0;

    // --- run time
    std::int32_t index = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(std::int32_t value);
    void Bounce();
};
