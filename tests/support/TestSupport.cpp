/*
 * Creates and removes scratch folders, and decodes PNG data from memory or from a file, reporting
 * a failure in the result's error text.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include <stb_image.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates parallel runs, the counter separates folders within one process,
    // and the random number avoids leftovers from a reused id.
    path_ = std::filesystem::temp_directory_path() /
            ("pd-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Png DecodePng(const std::vector<std::uint8_t>& bytes) {
    Png png;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                            &png.width, &png.height, &png.channels, 0);
    if (pixels == nullptr) {
        png.error = stbi_failure_reason();
        return png;
    }
    // Copied before stb's buffer is freed: 2 by 3 pixels with 4 channels make 24 bytes.
    png.pixels.assign(pixels, pixels + static_cast<std::size_t>(png.width) *
                                           static_cast<std::size_t>(png.height) *
                                           static_cast<std::size_t>(png.channels));
    stbi_image_free(pixels);
    return png;
}

Png LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Png png;
        png.error = "cannot open " + file.string();
        return png;
    }
    return DecodePng({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

}  // namespace testing_support
