/*
 * Turns unscaled frame time into a periodic frame-rate figure and writes it to the linked text.
 */
#include "game/presentation/FPSCounter.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void FPSCounter::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void FPSCounter::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    sinceSample_ += dt;
    // After a zero-length frame the sample stays due, which avoids dividing by zero.
    if (sinceSample_ >= kSampleInterval && dt > 0) {
        sinceSample_ = 0;
        count = 1.0f / dt;
    }
    if (engine::Text* text = fpsText.Get()) {
        char line[16];
        std::snprintf(line, sizeof line, "%.0f", static_cast<double>(count));
        text->text = line;
    }
}
