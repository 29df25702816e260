#pragma once
// The eye the scene is drawn from: a perspective lens at its GameObject's pose (looking along
// the object's forward, +Z), the background (a flat clear colour or a sky gradient) and the
// distance fog that fades far objects into the horizon colour.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Matrix4.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 400;
    Colour clearColour{0.45f, 0.62f, 0.82f, 1};
    // When on, the background blends skyHorizon (at the horizon) to skyTop (straight up) and
    // to skyGround below the horizon; clearColour is not used.
    bool skyGradient = true;
    Colour skyTop{0.24f, 0.47f, 0.80f, 1};
    Colour skyHorizon{0.70f, 0.82f, 0.93f, 1};
    Colour skyGround{0.30f, 0.33f, 0.30f, 1};
    // Distance fog towards the horizon colour (or clearColour without the gradient).
    bool fog = true;
    float fogStart = 60;
    float fogEnd = 300;
    // Among several cameras, the main one is the one tagged "MainCamera", else the highest
    // depth, else the first enabled.
    int depth = 0;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // World point to window pixels (origin top-left, y down); z is the distance along the
    // view direction, negative behind the camera.
    Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;
    // The ray through a window pixel, origin on the camera.
    void ScreenPointToRay(float x, float y, float width, float height, Vec3& origin,
                          Vec3& direction) const;

    static Camera* main();
    static const std::vector<Ref<Camera>>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
