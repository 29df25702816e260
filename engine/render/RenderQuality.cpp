/*
 * Maps each quality level to its renderer settings and to its name in text. Parsing goes through
 * ToString, so a level's spelling is kept in one place, but a new level must be added to both
 * switches and to the list in ParseRenderQuality.
 */
#include "engine/render/RenderQuality.h"

#include <cctype>
#include <string>

namespace engine {

RenderQualitySettings RenderQualitySettings::For(RenderQuality quality) {
    RenderQualitySettings s;
    switch (quality) {
        case RenderQuality::VERYLOW:
            // With no shadow map, the tap count and the shadow distance keep their defaults.
            s.shadowMapSize = 0;
            s.msaaSamples = 0;
            s.resolutionScale = 0.5f;
            s.cheapShading = true;
            break;
        case RenderQuality::LOW:
            s.shadowMapSize = 1024;
            s.shadowFilterTaps = 4;
            s.msaaSamples = 0;
            s.resolutionScale = 0.75f;
            s.shadowDistance = 45;
            s.cheapShading = true;
            break;
        case RenderQuality::MEDIUM:
            s.shadowMapSize = 2048;
            s.shadowFilterTaps = 9;
            s.msaaSamples = 4;
            s.resolutionScale = 1.0f;
            s.shadowDistance = 60;
            break;
    }
    return s;
}

std::string_view ToString(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::VERYLOW:
            return "verylow";
        case RenderQuality::LOW:
            return "low";
        case RenderQuality::MEDIUM:
            return "medium";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "medium";
}

bool ParseRenderQuality(std::string_view text, RenderQuality& out) {
    std::string lower;
    for (char c : text) {
        // std::tolower is undefined for negative values, which a plain char can hold.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (RenderQuality q : {RenderQuality::VERYLOW, RenderQuality::LOW, RenderQuality::MEDIUM}) {
        if (lower == ToString(q)) {
            out = q;
            return true;
        }
    }
    // out is left as it was, so a caller can preset a default.
    return false;
}

}  // namespace engine
