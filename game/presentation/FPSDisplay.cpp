/*
 * Sums per-frame rates against a countdown and publishes their mean when it runs out.
 */
#include "game/presentation/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Time.h"

std::string FPSDisplay::label() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f FPS", static_cast<double>(fps));
    return text;
}

void FPSDisplay::Sample(float frameSeconds, float timeScale) {
    if (frameSeconds <= 0) {
        return;  // a frame without time says nothing of the rate
    }
    timeleft -= frameSeconds;
    accum += timeScale / frameSeconds;
    ++frames;
    // This averages rates, not time: frames of 0.01 s and 0.03 s give (100 + 33.3) / 2 = 66.7.
    if (timeleft <= 0) {
        fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

void FPSDisplay::Update() {
    Sample(engine::Time::unscaledDeltaTime(), followTimeScale ? engine::Time::timeScale() : 1.0f);
}
