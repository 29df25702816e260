/*
 * Shrinks a picture step by step, each level made from the one above. Build calls Halve until both
 * sides are 1, and Halve decodes colour bytes to linear light, averages them and encodes the
 * result.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// A byte has just 256 values, so the costly power runs once for each and Halve looks the results
// up.
const std::array<float, 256>& DecodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<std::size_t>(i)] =
                c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

std::uint8_t Encode(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    // Rounds to nearest, as truncating would darken each level a little; the clamp keeps the value
    // within a byte.
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

}  // namespace

Bitmap MipChain::Halve(const Bitmap& level) {
    const int w = std::max(1, level.width / 2);
    const int h = std::max(1, level.height / 2);
    Bitmap out(w, h, level.channels);
    const auto& decode = DecodeTable();
    const int channels = level.channels;
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, level.height - 1);
        // With a height of 1 both rows are row 0, counted twice, so dividing by 4 still gives a
        // true average.
        const int y1 = std::min(2 * y + 1, level.height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, level.width - 1);
            const int x1 = std::min(2 * x + 1, level.width - 1);
            const std::uint8_t* texels[4] = {level.At(x0, y0), level.At(x1, y0), level.At(x0, y1),
                                             level.At(x1, y1)};
            std::uint8_t* dst = out.At(x, y);
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (const std::uint8_t* t : texels) {
                    sum += c < 3 ? decode[t[c]] : static_cast<float>(t[c]);
                }
                // Two black and two white texels average 0.5 in linear light, which encodes to
                // 188, not 128.
                dst[c] = c < 3 ? Encode(sum / 4) : static_cast<std::uint8_t>(std::lround(sum / 4));
            }
        }
    }
    return out;
}

std::vector<Bitmap> MipChain::Build(const Bitmap& picture) {
    std::vector<Bitmap> levels;
    if (!picture.valid()) {
        return levels;
    }
    levels.reserve(32);  // more than any size needs, so the pointer below stays valid
    const Bitmap* above = &picture;
    // The longer side decides: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1.
    while (above->width > 1 || above->height > 1) {
        levels.push_back(Halve(*above));
        above = &levels.back();
    }
    return levels;
}

}  // namespace engine
