#pragma once
// The television view of the match: from the -z touchline, raised and looking down at about
// 40 degrees, so screen right is +x and screen up is +z (the way the joystick steers). It
// frames the whole pitch and drifts a little along x after the ball, smoothly.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BroadcastCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> ball;
    float pitchLength = 18;
    float pitchWidth = 11;
    float elevation = 40;      // degrees down from the horizontal
    float follow = 0.15f;      // share of the ball's x the view drifts by
    float followRate = 2.5f;   // share of the gap closed per second

    // Where the view sits and looks for a given drift along x.
    void Place(float drift);
    float drift() const { return drift_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float drift_ = 0;
};
