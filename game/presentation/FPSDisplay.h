#pragma once
// Frame-rate readout averaged over updateInterval: the mean of timeScale / frame time over the
// frames of each interval. The diagnostics overlay draws label().

#include <string>

#include "engine/core/Component.h"

class FPSDisplay : public engine::Component {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0.5f;
    float fps = 0;
    // Weighs each frame by the time scale, as a rate of game time; off, it counts the frames
    // drawn, which a paused game goes on drawing (the diagnostics overlay's readout).
    bool followTimeScale = true;

    // "60.00 FPS"
    std::string label() const;
    // One frame of frameSeconds (real time) at the given time scale.
    void Sample(float frameSeconds, float timeScale);

protected:
    void Update() override;
};
