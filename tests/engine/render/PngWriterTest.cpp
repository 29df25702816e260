/*
 * Checks the PNG encoder from the outside, by taking its output apart again. ParseChunks splits
 * the file and verifies each CRC, InflateStored unpacks the image data, and the resulting rows are
 * compared with the source bitmap. The unpacker takes its Adler-32 from PngWriter itself, so it
 * leans on the checksum test, which pins that function to known values. A second decoder, run
 * through Python's zlib when available, guards against the writer and these helpers sharing a
 * mistake.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Reads four bytes, most significant first, as PNG stores its numbers. Each byte is widened to 32
// unsigned bits before shifting, so a top byte of 0x80 or more can't run into the sign bit of an
// int. The caller must make sure that at + 3 is within the vector.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Bit-at-a-time CRC-32, independent of the writer's table.
std::uint32_t SlowCrc(const std::uint8_t* data, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit, without a branch.
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return ~c;
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

std::vector<Chunk> ParseChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature. Each chunk then costs 12 bytes besides its data: length, type
    // and CRC, four each.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t len = Be32(png, at);
        EXPECT_LE(at + 12 + len, png.size());
        Chunk c;
        c.type.assign(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        c.data.assign(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + len));
        // The CRC covers the type and the data but not the length, hence the start at + 4 and the
        // size 4 + len.
        EXPECT_EQ(Be32(png, at + 8 + len), SlowCrc(png.data() + at + 4, 4 + len)) << c.type;
        chunks.push_back(std::move(c));
        at += 12 + len;
    }
    // Leftover bytes too few to form a chunk end the loop early and show up here.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Inflates a zlib stream made only of stored blocks, checking every length and the Adler-32.
std::vector<std::uint8_t> InflateStored(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
    EXPECT_EQ(z[0] & 0x0F, 8);  // deflate
    std::size_t at = 2;
    for (bool last = false; !last;) {
        // Stored blocks start on a byte boundary here, so the header takes a whole byte: bit 0
        // marks the last block, bits 1 and 2 give the type. With two 2-byte lengths after it, the
        // data begins 5 bytes in.
        last = (z[at] & 1) != 0;
        EXPECT_EQ((z[at] >> 1) & 3, 0);  // stored
        // Deflate stores these lengths low byte first, unlike the big-endian numbers elsewhere in
        // the file; the second is the bitwise complement of the first.
        const unsigned len = z[at + 1] | (z[at + 2] << 8);
        const unsigned nlen = z[at + 3] | (z[at + 4] << 8);
        EXPECT_EQ(len ^ 0xFFFFu, nlen);
        out.insert(out.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + len));
        at += 5 + len;
    }
    EXPECT_EQ(Be32(z, at), PngWriter::Adler32(out));
    EXPECT_EQ(at + 4, z.size());
    return out;
}

// Each channel follows its own formula, so swapped channels, swapped axes or shifted rows change
// the bytes. Values wrap at 256: x = 37 gives 259, stored as 3. Needs three or four channels, as
// the first three are written unconditionally.
Bitmap Gradient(int w, int h, int channels) {
    Bitmap img(w, h, channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            if (channels == 4) p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return img;
}

}  // namespace

TEST(PngWriter, KnownChecksums) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    EXPECT_EQ(PngWriter::Crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(bytes), 0x091E01DEu);
    // Long runs must not overflow the Adler sums.
    const std::vector<std::uint8_t> ones(100000, 0xFF);
    // The reference reduces after every byte and so stays small. Left unreduced, the second sum
    // would reach about 1.3 * 10^12 for this input, far beyond 32 bits.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(PngWriter::Adler32(ones), (b << 16) | a);
}

TEST(PngWriter, FileStructureAndPixelsRoundTrip) {
    // 300 x 120 RGBA spans several 64 KiB stored blocks; the RGB one is small.
    for (const Bitmap& img : {Gradient(300, 120, 4), Gradient(5, 3, 3)}) {
        SCOPED_TRACE(img.channels);
        const std::vector<std::uint8_t> png = PngWriter::Encode(img);
        ASSERT_GT(png.size(), 8u);
        const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
        const auto chunks = ParseChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        const auto& h = chunks[0].data;
        ASSERT_EQ(h.size(), 13u);
        EXPECT_EQ(Be32(h, 0), static_cast<std::uint32_t>(img.width));
        EXPECT_EQ(Be32(h, 4), static_cast<std::uint32_t>(img.height));
        EXPECT_EQ(h[8], 8);
        // PNG colour type 6 is RGB with alpha, 2 is plain RGB.
        EXPECT_EQ(h[9], img.channels == 4 ? 6 : 2);
        const std::vector<std::uint8_t> raw = InflateStored(chunks[1].data);
        const std::size_t row = static_cast<std::size_t>(img.width * img.channels);
        // Each row has one filter byte in front of its pixels. The large image gives (1200 + 1) *
        // 120 = 144120 bytes, which needs at least three stored blocks; the small one gives 16 * 3
        // = 48.
        ASSERT_EQ(raw.size(), (row + 1) * static_cast<std::size_t>(img.height));
        for (int y = 0; y < img.height; ++y) {
            ASSERT_EQ(raw[static_cast<std::size_t>(y) * (row + 1)], 0);  // filter: none
            ASSERT_TRUE(std::equal(img.At(0, y), img.At(0, y) + row,
                                   raw.begin() + static_cast<long>(y * (row + 1) + 1)));
        }
    }
}

TEST(PngWriter, PythonZlibInflatesTheImageData) {
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    testing_support::TempDir dir;
    const Bitmap img = Gradient(200, 150, 4);
    ASSERT_TRUE(PngWriter::Write(img, dir / "g.png"));
    // An independent decoder: walk the chunks, inflate IDAT with zlib, compare to raw rows.
    const std::string script = dir.path().string() + "/check.py";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Python reads it.
    std::ofstream(script) << R"(import sys, zlib, struct
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
at, idat, w, h = 8, b'', 0, 0
while at < len(d):
    n, = struct.unpack('>I', d[at:at+4]); t = d[at+4:at+8]; body = d[at+8:at+8+n]
    assert struct.unpack('>I', d[at+8+n:at+12+n])[0] == zlib.crc32(t + body) & 0xffffffff
    if t == b'IHDR': w, h = struct.unpack('>II', body[:8])
    if t == b'IDAT': idat += body
    at += 12 + n
raw = zlib.decompress(idat)
assert len(raw) == h * (w * 4 + 1), len(raw)
x, y = 17, 33
p = raw[y * (w * 4 + 1) + 1 + x * 4: y * (w * 4 + 1) + 1 + x * 4 + 4]
print('%d %d %d %d %d %d' % (w, h, p[0], p[1], p[2], p[3]))
)";
    const std::string out = dir.path().string() + "/out.txt";
    // A failed assert in the script makes Python exit with a non-zero status, so its signature,
    // CRC and size checks are reported here too.
    ASSERT_EQ(std::system(("python3 " + script + " " + (dir / "g.png").string() + " > " + out).c_str()), 0);
    std::ifstream in(out);
    int w = 0, h = 0, r = 0, g = 0, b = 0, a = 0;
    in >> w >> h >> r >> g >> b >> a;
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // The same pixel the script prints, x = 17 and y = 33; change both together. Gradient gives it
    // 119, 99, 48 and 238, four different values, so a mix-up of channels is visible.
    const std::uint8_t* p = img.At(17, 33);
    EXPECT_EQ(r, p[0]);
    EXPECT_EQ(g, p[1]);
    EXPECT_EQ(b, p[2]);
    EXPECT_EQ(a, p[3]);
}

TEST(PngWriter, BadImageOrPathIsReportedNotWritten) {
    LogCapture log;
    Bitmap broken(4, 4, 4);
    // A 4 x 4 image with four channels needs 64 bytes; with only 10, encoding must refuse and
    // return nothing.
    broken.pixels.resize(10);
    EXPECT_TRUE(PngWriter::Encode(broken).empty());
    EXPECT_TRUE(log.Contains("cannot encode"));
    testing_support::TempDir dir;
    // The image itself is fine, so the failure comes from the path alone: Write doesn't create the
    // missing folder.
    EXPECT_FALSE(PngWriter::Write(Gradient(2, 2, 3), dir / "missing-folder" / "x.png"));
    EXPECT_TRUE(log.Contains("cannot open"));
}
