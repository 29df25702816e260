/*
 * Encodes bitmaps as PNG in memory and puts the result on disk. Write runs Encode first and opens
 * the file only once there are bytes to store, so a picture that cannot be encoded leaves an
 * existing file as it was. Failures are logged where they happen and reach the caller as an empty
 * vector or false.
 */
#include "engine/render/PngWriter.h"

#include <fstream>
#include <string>

// The writer's only compiled copy. Static, so that nothing else linked into a program (the
// package's own libstb, say) can clash with it; no stdio, since Write keeps its own file handling.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::uint8_t> PngWriter::Encode(const Bitmap& image) {
    if (!image.valid()) {
        Log::Error(Str("PNG: cannot encode an image of ", image.width, "x", image.height, "x",
                       image.channels, " with ", image.pixels.size(), " bytes"));
        return {};
    }
    std::vector<std::uint8_t> out;
    // stb hands its output to this callback, with the address of out as context. Appending works
    // whether the data comes whole or in pieces.
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    // Rows are packed without padding: 10 RGB pixels make a stride of 30 bytes.
    if (stbi_write_png_to_func(append, &out, image.width, image.height, image.channels,
                               image.pixels.data(), image.width * image.channels) == 0) {
        Log::Error(Str("PNG: encoding an image of ", image.width, "x", image.height, " failed"));
        return {};
    }
    return out;
}

bool PngWriter::Write(const Bitmap& image, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = Encode(image);
    if (bytes.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::Error("PNG: cannot open " + path.string() + " for writing");
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only in the test
    // after it.
    file.close();
    if (!file) {
        Log::Error("PNG: writing " + path.string() + " failed");
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
