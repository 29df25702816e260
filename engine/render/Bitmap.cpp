/*
 * Stores pixels as tightly packed bytes and converts them to and from float colours. Set and Get
 * check bounds before using At, which does pointer arithmetic without a check.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The buffer size uses the corrected members, which works because they are declared before pixels.
// Pixels start at zero.
Bitmap::Bitmap(int w, int h, int c)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      channels(c == 3 ? 3 : 4),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
             static_cast<std::size_t>(channels)) {}

void Bitmap::Set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* p = At(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (channels == 4) {
        p[3] = ToByte(c.a);
    }
}

Colour Bitmap::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p = At(x, y);
    // Three-channel pictures store no alpha, so they read back as opaque.
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, channels == 4 ? p[3] / 255.0f : 1.0f};
}

void Bitmap::Fill(Colour c) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Set(x, y, c);
        }
    }
}

void Bitmap::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // Stops at half the height so no pair is swapped twice; an odd middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(At(0, y), At(0, y) + row, At(0, height - 1 - y));
    }
}

}  // namespace engine
