#pragma once
// A light source. One directional light (the sun) shines along its object's forward, casts the
// shadow map and carries the hemisphere ambient light (sky colour from above, ground colour
// from below). Point lights (floodlight glows, fire) add light within their range, unshadowed;
// the nearest few to the camera are used.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type(type) {}

    LightType type = LightType::Directional;
    Colour colour{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    bool shadows = true;  // directional only
    float range = 10;     // point only: light fades to zero at this distance

    // Hemisphere ambient; read from the sun.
    Colour ambientSky{0.55f, 0.65f, 0.80f, 1};
    Colour ambientGround{0.45f, 0.42f, 0.35f, 1};  // light bounced off the ground
    float ambientIntensity = 0.6f;

    // The directional light to use (the brightest enabled one), or nullptr.
    static Light* Sun();
    static const std::vector<Ref<Light>>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
