/*
 * Holds the GLSL sources as plain strings for four vertex and fragment pairs: lit surfaces, depth
 * from the sun, sky and the final copy to the window. The lit pair is a template: its macros
 * choose per-vertex or per-pixel lighting, shading cost and shadow taps, so one text yields
 * several programs. Light is computed in linear colour and encoded to sRGB at the end of the lit
 * and sky fragment shaders; the copy passes those values on unchanged. Outputs and inputs match by
 * name within a pair, so rename both sides together.
 */
#include "engine/render/SceneShaders.h"

namespace engine {

// VERTEX_LIGHTING and MAX_POINT_LIGHTS are used but not defined here; their definitions must go in
// after the #version line, which GLSL wants first. The shadow position is never divided by w, so
// uLightViewProjection has to be orthographic; the 0.5 scale and offset turn clip range -1..1 into
// texture and depth range 0..1. Point light ranges must be above zero, as the falloff divides by
// them: at distance 5 with range 10, fall is 0.5 and the light counts 0.25. Fog starting at 50 and
// ending at 150 has uFog.y 0.01, so distance 100 gives half fog.
const char* const SceneShaders::kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;   // scale xy, offset zw
uniform float uNormalOffset; // world units the shadow lookup moves along the normal

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
out vec3 vShadowPosition;

#if VERTEX_LIGHTING
// Lit here rather than per pixel: for many small flat faces (a crowd, rows of seats) the
// result is nearly the same, and the pixels are left with a multiply.
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
uniform int uPointCount;
uniform vec4 uPointPosition[MAX_POINT_LIGHTS];
uniform vec3 uPointColour[MAX_POINT_LIGHTS];
out vec3 vLight;
out float vFogAmount;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vColour = aColour;  // linear already: decoded once when the mesh was uploaded
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vec4 shadow = uLightViewProjection * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    vShadowPosition = shadow.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
#if VERTEX_LIGHTING
    vec3 n = vNormal;
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) +
                 uSunColour * max(dot(n, uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - world.xyz;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColour[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
    vLight = light;
    vFogAmount = clamp((length(uCameraPosition - world.xyz) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
#endif
}
)";

// Needs SHADOW_TAPS and CHEAP_SHADING defined as well; a tap count other than 0, 1 or 4 compiles
// the nine-tap loop. Shadow bias grows from 0.0008 facing the sun to 0.0023 at grazing angles,
// where one texel spans more depth, and points beyond the map's far end count as lit. The cheap
// highlight at roughness 0.5 has slope 25: a dot(n, h) of 0.98 gives k 0.5 and specular 0.075, and
// below 0.96 it is zero. Fog is mixed in before encoding, also for unlit surfaces. Framebuffer
// sRGB conversion must stay off, or colours are encoded twice.
const char* const SceneShaders::kLitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
in vec3 vShadowPosition;

uniform vec4 uBaseColour;       // linear rgb, alpha
uniform sampler2D uTexture;     // sRGB texture: samples come back linear
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;     // 1 / map size
uniform vec3 uSunDirection;     // towards the sun
uniform vec3 uSunColour;        // linear, times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uEmissive;
uniform float uRoughness;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform vec4 uFog;              // start, 1 / (end - start), amount (0 or 1), unused
uniform vec3 uFogColour;
uniform int uPointCount;
uniform vec4 uPointPosition[MAX_POINT_LIGHTS];  // xyz, range
uniform vec3 uPointColour[MAX_POINT_LIGHTS];
uniform int uFrontFacing;       // double-sided surfaces flip their normal on the back

out vec4 fragColour;

vec3 EncodeSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
#if CHEAP_SHADING
    // Within 1/255 of the exact curve over nearly all of it (a little light in the deepest
    // shadows), at the price of one square root instead of a power per channel.
    return 1.138 * sqrt(c) - 0.138 * c;
#else
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
#endif
}

float Shadow(vec3 n) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (uReceiveShadows == 0) return 1.0;
    vec3 p = vShadowPosition;
    if (p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0015 * (1.0 - clamp(dot(n, uSunDirection), 0.0, 1.0));
    p.z -= bias;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#elif SHADOW_TAPS == 4
    // Four filtered taps half a texel apart: each compares a 2x2 block, together a 3x3 tent,
    // so a shadow's edge fades over two texels instead of stepping texel by texel.
    vec2 h = vec2(0.5 * uShadowTexel);
    return 0.25 * (texture(uShadowMap, p + vec3(-h.x, -h.y, 0.0)) +
                   texture(uShadowMap, p + vec3(h.x, -h.y, 0.0)) +
                   texture(uShadowMap, p + vec3(-h.x, h.y, 0.0)) +
                   texture(uShadowMap, p + vec3(h.x, h.y, 0.0)));
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel, 0.0));
        }
    }
    return sum / 9.0;
#endif
#endif
}

#if VERTEX_LIGHTING
in vec3 vLight;
in float vFogAmount;

void main() {
    vec4 albedo = uBaseColour * vColour * texture(uTexture, vUv);
    vec3 colour = (uUnlit != 0 ? albedo.rgb : albedo.rgb * vLight) + uEmissive;
    fragColour = vec4(EncodeSrgb(mix(colour, uFogColour, vFogAmount)), albedo.a);
}
#else
void main() {
    vec4 albedo = uBaseColour * vColour * texture(uTexture, vUv);
    vec3 colour;
    if (uUnlit != 0) {
        colour = albedo.rgb + uEmissive;
    } else {
        vec3 n = normalize(vNormal);
        if (uFrontFacing != 0 && !gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPosition - vWorldPosition);
        float ndl = max(dot(n, uSunDirection), 0.0);
        float shadow = ndl > 0.0 ? Shadow(n) : 1.0;
        vec3 h = normalize(uSunDirection + v);
#if CHEAP_SHADING
        // Blinn's power approximated by a squared falloff: the highlight keeps its place and
        // size roughly, without a power per pixel.
        float k = max(1.0 - (1.0 - max(dot(n, h), 0.0)) * mix(48.0, 2.0, uRoughness), 0.0);
        float specular = k * k * (1.0 - uRoughness) * 0.6;
#else
        float shininess = mix(96.0, 4.0, uRoughness);
        float specular = pow(max(dot(n, h), 0.0), shininess) * (1.0 - uRoughness) * 0.6;
#endif
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColour * ndl * shadow;
        vec3 highlight = uSunColour * specular * shadow * step(0.0, ndl);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosition[i].xyz - vWorldPosition;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
            light += uPointColour[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
        colour = albedo.rgb * light + highlight + uEmissive;
    }
    if (uFog.z > 0.0) {
        float f = clamp((length(uCameraPosition - vWorldPosition) - uFog.x) * uFog.y, 0.0, 1.0);
        colour = mix(colour, uFogColour, f * uFog.z);
    }
    fragColour = vec4(EncodeSrgb(colour), albedo.a);
}
#endif
)";

// Uses the same attribute locations as the lit vertex shader, so one mesh and instance layout can
// feed both. The model transform must stay the same in both, or shadows come loose from their
// objects. The normal offset is applied only at lookup, not here.
const char* const SceneShaders::kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) *
                                          vec4(aPosition, 1.0));
}
)";

// Empty because depth is written without a fragment output. Textures and alpha are not read, so a
// triangle casts its full shape.
const char* const SceneShaders::kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer, only a draw of three vertices: id 1 gives (2, 0), which becomes (3, -1).
// Setting z equal to w puts the sky at depth 1.0, the far plane, so it shows only where nothing
// nearer was drawn. The depth test must accept equality, since GL_LESS would reject it against a
// buffer cleared to 1.0.
const char* const SceneShaders::kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
    // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes; subtracting the two points cancels the camera
// position and leaves the view direction. Both divisions by w must come first. Each branch gives
// pow a value that is not negative, as GLSL leaves negative bases undefined, and both meet at
// uSkyHorizon, so there is no seam. At dir.y 0.25 the blend is about 0.44 towards uSkyTop.
const char* const SceneShaders::kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColour;
vec3 EncodeSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.6))
                          : mix(uSkyHorizon, uSkyGround, pow(-dir.y, 0.4));
    fragColour = vec4(EncodeSrgb(c), 1.0);
}
)";

// The same three-vertex triangle, with vUv running 0 to 2 so that the visible part covers exactly
// 0 to 1. It lies at depth 0.5, so an enabled depth test could reject it against nearer values.
const char* const SceneShaders::kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene is already sRGB encoded, so it is copied without another curve. Alpha is forced to 1
// because the scene's alpha holds what the surfaces wrote, not the opacity of the window.
const char* const SceneShaders::kPresentFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColour;
void main() {
    fragColour = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace engine
