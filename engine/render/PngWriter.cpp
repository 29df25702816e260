/*
 * Turns a bitmap into the bytes of a PNG and, on request, puts them on disk. Encode fills three
 * buffers in turn: raw scanlines, a zlib stream that wraps them in stored blocks, and the output,
 * to which PutChunk appends each chunk with its length and CRC. Write runs Encode first and opens
 * the file only once there are bytes, so an invalid image does not truncate an existing file.
 * Chunk numbers and the Adler trailer are big-endian, while stored-block lengths are
 * little-endian.
 */
#include "engine/render/PngWriter.h"

#include <array>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Entry n is the CRC remainder of the single byte n, which lets Crc32 take a whole byte per
// lookup. The table is built on first use, and the language makes that initialisation thread-safe.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // The polynomial is in reflected form, so bits leave at the low end. For n = 128,
                // seven plain shifts give 1 and the eighth step yields 0xEDB88320.
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index because the inserts below may reallocate the buffer and invalidate a
    // pointer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data, not the length.
    const std::span<const std::uint8_t> covered(out.data() + typeAt, 4 + data.size());
    PutBigEndian(out, PngWriter::Crc32(covered));
}

}  // namespace

// The inversion on entry undoes the one on exit, so an earlier result can be passed as crc to
// continue: Crc32(b, Crc32(a)) equals the CRC of a followed by b.
std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    const auto& table = CrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t b : data) {
        c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// The low half of adler is the byte sum, the high half the sum of those sums, so a result can be
// passed back in to continue. The single byte 97 with the default start gives a = 98, b = 98 and
// the result 0x00620062.
std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> data, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    // 5552 bytes is the longest run before the sums can overflow 32 bits.
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(const Bitmap& image) {
    if (!image.valid()) {
        Log::Error(Str("PNG: cannot encode an image of ", image.width, "x", image.height, "x",
                       image.channels, " with ", image.pixels.size(), " bytes"));
        return {};
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
    // Raw scanlines, each led by filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = image.At(0, y);
        raw.insert(raw.end(), row, row + rowBytes);
    }

    std::vector<std::uint8_t> z;
    // Five header bytes per full block; the 16 covers the last block's header, two zlib bytes and
    // the four-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) % 31 == 0
    std::size_t at = 0;
    // 100000 raw bytes become a block of 65535 with flag 0 and one of 34465 with flag 1. Testing
    // at the end guarantees a final block, which a deflate stream must have.
    do {
        const std::size_t len = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE = 00 (stored)
        const auto len16 = static_cast<std::uint16_t>(len);
        // The format stores the length twice, the second time inverted, so that a decoder can
        // detect a damaged block.
        const auto nlen16 = static_cast<std::uint16_t>(~len16);
        z.push_back(static_cast<std::uint8_t>(len16 & 0xFF));
        z.push_back(static_cast<std::uint8_t>(len16 >> 8));
        z.push_back(static_cast<std::uint8_t>(nlen16 & 0xFF));
        z.push_back(static_cast<std::uint8_t>(nlen16 >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    // The checksum is taken over the uncompressed scanlines, filter bytes included, not over the
    // deflate blocks.
    PutBigEndian(z, Adler32(raw));

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);                             // bits per channel
    header.push_back(image.channels == 4 ? 6 : 2);  // RGBA or RGB
    header.push_back(0);                             // deflate
    header.push_back(0);                             // adaptive filtering (all rows use none)
    header.push_back(0);                             // not interlaced
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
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
    // Closing flushes the buffered bytes, so a full disk may show up only here; the stream is
    // therefore tested afterwards.
    file.close();
    if (!file) {
        Log::Error("PNG: writing " + path.string() + " failed");
        // The error_code overload keeps a failed removal from throwing; the write failure has
        // already been logged.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
