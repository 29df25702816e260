#pragma once
// Minimal PNG encoder: 8-bit RGB or RGBA, no filtering, the image data in "stored"
// (uncompressed) deflate blocks inside a zlib stream. Files are larger than a compressing
// encoder's, but any PNG reader opens them and nothing outside the engine is needed.

#include <cstdint>
#include <filesystem>
#include <span>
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

    // The checksums the format uses, exposed for tests and other writers.
    static std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
    static std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t adler = 1);
};

}  // namespace engine
