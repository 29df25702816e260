#pragma once
// Quality levels the player (or the game, by measuring frame time) switches between while
// running. Each level is a set of knobs; RenderQualitySettings::For gives the defaults.

#include <string_view>

namespace engine {

enum class RenderQuality { VERYLOW, LOW, MEDIUM };

struct RenderQualitySettings {
    int shadowMapSize = 0;      // texels per side; 0 turns shadows off
    int shadowFilterTaps = 1;   // 1 or 4 hardware-filtered taps (4: a soft edge), or 9 (3x3 PCF)
    int msaaSamples = 0;        // 0 = no multisampling (clamped to what the driver offers)
    float resolutionScale = 1;  // the 3-D scene renders at this fraction of the window
    float shadowDistance = 60;  // metres from the camera that receive shadows
    // Approximate colour encoding and highlights: a few operations per pixel instead of a
    // power per channel; the picture differs by about one shade in 255.
    bool cheapShading = false;

    static RenderQualitySettings For(RenderQuality quality);
};

std::string_view ToString(RenderQuality quality);
// "verylow", "low", "medium" (any case); false when the text is none of them.
bool ParseRenderQuality(std::string_view text, RenderQuality& out);

}  // namespace engine
