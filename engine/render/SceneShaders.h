#pragma once
// GLSL sources of the scene passes. Lighting runs in linear light: colours written in sRGB are
// decoded on the way in (textures by the sRGB texture format, vertex colours when the mesh is
// uploaded, material colours on the CPU) and the result is encoded back to sRGB when written.

namespace engine {

struct SceneShaders {
    // The forward pass; the caller defines SHADOW_TAPS (0, 1, 4 or 9), MAX_POINT_LIGHTS,
    // CHEAP_SHADING (0 or 1: approximate encoding and highlights) and VERTEX_LIGHTING (0 or 1:
    // sun, sky, point lights and fog per vertex, no shadows or highlights).
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    // Depth only, into the shadow map.
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    // The sky gradient, one full-screen triangle.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    // The off-screen scene stretched over the window.
    static const char* const kPresentVertex;
    static const char* const kPresentFragment;
};

}  // namespace engine
