#pragma once
// GLSL sources of the scene passes. Lighting runs in linear light: colours written in sRGB are
// decoded on the way in (textures by the sRGB texture format, vertex and material colours in the
// shader) and the result is encoded back to sRGB when written.

namespace engine {

struct SceneShaders {
    // The forward pass; SHADOW_TAPS (0, 1 or 9) and MAX_POINT_LIGHTS are defined by the caller.
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    // Depth only, into the shadow map.
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    // The sky gradient, one full-screen triangle.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
};

}  // namespace engine
