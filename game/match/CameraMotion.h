#pragma once
// The match camera rig: it starts at one of the scene's preset viewpoints and, with motion on,
// follows the ball at that viewpoint's offset within a window of the pitch, smoothly. A HUD
// button cycles the viewpoints and shows the viewpoint's number.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

class CameraMotion : public engine::Component {
public:
    // The part of the pitch the followed ball point is held in.
    static constexpr float kMinX = -2.7f, kMaxX = 2.7f, kMinZ = 0.9f, kMaxZ = 3.8f;

    std::vector<engine::Ref<engine::Transform>> cameraPositions;
    engine::Ref<engine::Transform> ball;
    float cameraSpeed = 5;
    bool turnOnMotion = false;
    int currentCameraPtr = 0;
    engine::Ref<engine::Text> camNumber;
    engine::Vec3 initialCamPos;
    engine::Vec3 offset;
    engine::Ref<engine::Transform> matchCenter;

    void OnClick_CameraSwitch();
    void OnClick_TurnOnCameraMotion();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    const engine::Transform* Viewpoint() const;
    engine::Vec3 BallPosition() const;
    void ShowNumber();
};
