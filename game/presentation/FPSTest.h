#pragma once
// The frame-rate readout of a test scene: averaged as FPSDisplay, written as "FPS = 60.00" into
// the text on its own object.

#include "game/presentation/FPSDisplay.h"

class FPSTest : public FPSDisplay {
public:
    float fpsRate = 0;
    float totalTime = 0;

protected:
    void Update() override;
};
