#pragma once
// The match camera rig: it starts at one of the scene's preset viewpoints and, with motion on,
// follows the ball at that viewpoint's offset within a window of the pitch, smoothly. A HUD
// button cycles the viewpoints and shows the viewpoint's number.
//
// Every view is then framed for the screen: turned so the pitch's middle sits in the middle of
// the HUD's play area and, where the whole pitch (both goals, a footballer's height over it)
// would not fit inside that area, moved back along the line to that middle until it does. So
// neither the ball nor a footballer ever passes under a control, whatever the window's shape.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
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
    float fieldOfView = 40;  // the lens: vertical, degrees
    // The lens that shows this view (set by whoever puts one on the rig). Without one, as in a
    // headless run, nothing looks through the rig, so it frames only when its view changes.
    engine::Ref<engine::Component> lens;
    // What must stay in view, in world units: the pitch with both goals, up to head height.
    engine::Vec3 keepInViewMin{-10.1f, 0, -5.5f}, keepInViewMax{10.1f, 2.0f, 5.5f};
    // With it above 0, only this far either side of the followed ball along the pitch need be
    // in view (the whole width always is); 0 frames the whole length.
    float followSpan = 0;

    // Where a world point lands on a screen of this aspect seen from the rig's current pose,
    // as fractions of the screen (origin top-left, y down); false behind the lens.
    bool Project(engine::Vec3 world, float aspect, engine::Vec2& out) const;
    // The part of the screen (fractions) the pitch is framed into: the HUD's play area.
    static engine::Rect FramingArea();
    // The view's own position as the follow moves it, before the framing.
    engine::Vec3 followed() const { return followed_; }

    void OnClick_CameraSwitch();
    void OnClick_TurnOnCameraMotion();

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // Places the rig for the followed position, the current view and the screen.
    void Frame();
    engine::Vec3 followed_;  // the view's own position, as the follow moves it
    engine::Quat viewRotation_;
    const engine::Transform* Viewpoint() const;
    engine::Vec3 BallPosition() const;
    // The two footballers, from the match driver: a following view keeps them in the picture.
    std::vector<const engine::Transform*> Footballers() const;
    void ShowNumber();
};
