#pragma once
// How a MeshRenderer's material is lit and blended, beyond the colour and picture the shared
// engine::Material holds. Per renderer, so one kit material can be worn normally by a footballer
// and glow on the same footballer's ghost.

#include "engine/core/Assets.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Surface {
    float roughness = 0.8f;       // 0 glossy .. 1 matt (specular highlight size and strength)
    Colour emissive{0, 0, 0, 1};  // added light, sRGB; emissiveIntensity scales it
    float emissiveIntensity = 1;
    bool unlit = false;  // colour as is: no light, no shadow (confetti, UI-like signs)
    // Blended over what is behind, drawn after everything opaque, far to near. A material
    // colour with alpha below one is treated as transparent too.
    bool transparent = false;
    bool additive = false;     // transparent that adds light (fire, sparks)
    bool doubleSided = false;  // no back-face culling (nets, flags, banners)
    bool receiveShadows = true;
    bool fog = true;
    // Many small faces seen from afar (a crowd, rows of seats): where the quality asks for
    // cheap shading these are lit per vertex, without shadows or highlights.
    bool lowDetail = false;
    TexCoord uvScale{1, 1};  // texture repeats (grass stripes across the pitch)
    TexCoord uvOffset{0, 0};

    constexpr bool operator==(const Surface&) const = default;
};

}  // namespace engine
