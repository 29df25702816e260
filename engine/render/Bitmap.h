#pragma once
// An 8-bit picture in memory, rows top to bottom: what procedural textures paint into and what
// a screenshot reads back.

#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;  // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, int c = 4);

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    bool valid() const {
        return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    static_cast<std::size_t>(channels);
    }
    std::uint8_t* At(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   static_cast<std::size_t>(channels);
    }
    const std::uint8_t* At(int x, int y) const { return const_cast<Bitmap*>(this)->At(x, y); }
    void Set(int x, int y, Colour c);
    Colour Get(int x, int y) const;
    void Fill(Colour c);
    // Reverses the row order (OpenGL reads bottom row first).
    void FlipRows();
};

}  // namespace engine
