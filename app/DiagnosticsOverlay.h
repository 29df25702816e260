#pragma once
// The developer's overlay, toggled by I in the window: the frame-rate readouts, a stopwatch and,
// in a match, the tuning panel whose sliders act on the running match at once. Drawn as
// immediate-mode panels over the game.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/presentation/FPSCounter.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/StopWatch.h"

class DiagnosticsOverlay {
public:
    explicit DiagnosticsOverlay(engine::Engine& engine) : engine_(engine) {}
    void Toggle();
    bool shown() const { return shown_; }
    // Inside the interface's frame.
    void Draw();

private:
    void EnsureReadouts();
    void DrawTuning();

    engine::Engine& engine_;
    bool shown_ = false;
    engine::Ref<FPSDisplay> fps_;
    engine::Ref<FPSCounter> counter_;
    engine::Ref<TestingEnviroment::StopWatch> watch_;
};
