#pragma once
// A frame-rate sample every 0.1 s of real time (1 / that frame's time), shown in fpsText each
// frame. It outlives scene loads.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class FPSCounter : public engine::Component {
public:
    engine::Ref<engine::Text> fpsText;
    float count = 0;  // the last sample
    static constexpr float kSampleInterval = 0.1f;

protected:
    void Awake() override;
    void Update() override;

private:
    float sinceSample_ = kSampleInterval;
};
