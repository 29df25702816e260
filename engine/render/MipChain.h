#pragma once
// The smaller levels of a texture, halved down to 1 x 1 on the CPU. Uploading them with the
// picture spares the driver its own mipmap pass, which a software renderer runs as draws
// through freshly compiled shaders on the first frame. Texels are averaged in linear light,
// as the sRGB formats the renderer uploads into expect.

#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class MipChain {
public:
    // Levels 1, 2, ... of picture (level 0 is the picture itself), each half the size of the
    // one before (odd sizes round down, never below 1); empty for a 1 x 1 or invalid picture.
    static std::vector<Bitmap> Build(const Bitmap& picture);
    // One level down: every texel the linear-light average of the 2 x 2 (or fewer, at an odd
    // edge) texels above it; alpha is averaged as it is.
    static Bitmap Halve(const Bitmap& level);
};

}  // namespace engine
