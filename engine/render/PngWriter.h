#pragma once
// PNG files of 8-bit RGB or RGBA bitmaps, compressed by stb's image writer.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class PngWriter {
public:
    // The whole file; empty (and an error logged) for an invalid image.
    static std::vector<std::uint8_t> Encode(const Bitmap& image);
    // Writes the file; false with an error logged when the image is invalid or the file cannot
    // be written (a partly written file is removed).
    static bool Write(const Bitmap& image, const std::filesystem::path& path);
};

}  // namespace engine
