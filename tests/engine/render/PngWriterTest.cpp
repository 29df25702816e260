/*
 * Pictures are encoded with PngWriter and taken apart again by code that shares nothing with the
 * encoder's own checksums. ParseChunks walks the file and checks each chunk's length and CRC, the
 * support decoder brings the pixels back for comparison, and a Python script built on zlib serves
 * as a second opinion when python3 is there. Gradient supplies the pictures. The last test turns
 * to input that cannot be encoded and paths that cannot be opened, where an empty or false result,
 * a log message and no file are expected.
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

// PNG stores its numbers with the highest byte first. Each byte is widened to 32 unsigned bits
// before the shift, since it would otherwise become a signed int, and 0x80 or more shifted by 24
// does not fit in one. Four bytes must be there from `at` on.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Bit-at-a-time CRC-32, independent of the encoder's.
std::uint32_t SlowCrc(const std::uint8_t* data, std::size_t n) {
    // PNG's CRC starts with all bits set and is inverted at the end. Starting from 0 would make
    // leading zero bytes invisible to it.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // 0 minus the low bit is all ones when that bit is set and 0 when it is not, so the
            // polynomial is mixed in only when a 1 is shifted out, without a branch.
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return ~c;
}

// `data` is the body alone; the length and the CRC around it are checked while parsing and then
// dropped.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

std::vector<Chunk> ParseChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    // Skips the 8 signature bytes, which the caller checks for itself.
    std::size_t at = 8;
    // Besides its body a chunk takes 12 bytes: 4 each for length, type and CRC. An IEND with no
    // body therefore moves the position on by exactly 12.
    while (at + 12 <= png.size()) {
        const std::uint32_t len = Be32(png, at);
        EXPECT_LE(at + 12 + len, png.size());
        Chunk c;
        c.type.assign(png.begin() + static_cast<long>(at + 4),
                      png.begin() + static_cast<long>(at + 8));
        c.data.assign(png.begin() + static_cast<long>(at + 8),
                      png.begin() + static_cast<long>(at + 8 + len));
        // The CRC covers the type and the body but not the length, so it starts 4 bytes in and
        // runs for 4 + len.
        EXPECT_EQ(Be32(png, at + 8 + len), SlowCrc(png.data() + at + 4, 4 + len)) << c.type;
        chunks.push_back(std::move(c));
        at += 12 + len;
    }
    // Bytes left over that are too few for a chunk end the loop quietly; this is what notices
    // them.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Smooth ramps with a little noise: the kind of picture a screenshot is, and every filter a
// compressing encoder picks per row gets something to work on.
Bitmap Gradient(int w, int h, int channels) {
    Bitmap img(w, h, channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            // The cast wraps the ramp around every 256: x = 37 gives 259, stored as 3. Wide
            // pictures therefore have sharp steps as well as slopes.
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            if (channels == 4)
                p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return img;
}

}  // namespace

TEST(PngWriter, FileStructureAndPixelsRoundTrip) {
    // The sizes take in a row longer than 256 pixels, an odd-sized picture without alpha, and the
    // smallest picture there is.
    for (const Bitmap& img : {Gradient(300, 120, 4), Gradient(5, 3, 3), Gradient(1, 1, 4)}) {
        SCOPED_TRACE(testing::Message() << img.width << "x" << img.height << "x" << img.channels);
        const std::vector<std::uint8_t> png = PngWriter::Encode(img);
        ASSERT_GT(png.size(), 8u);
        const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
        const auto chunks = ParseChunks(png);
        // The least a PNG can have: the header, one chunk of image data and the end.
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        const auto& h = chunks[0].data;
        // Width and height take 4 bytes each, followed by one byte each for bit depth, colour
        // type, compression, filter and interlace.
        ASSERT_EQ(h.size(), 13u);
        EXPECT_EQ(Be32(h, 0), static_cast<std::uint32_t>(img.width));
        EXPECT_EQ(Be32(h, 4), static_cast<std::uint32_t>(img.height));
        EXPECT_EQ(h[8], 8);
        EXPECT_EQ(h[9], img.channels == 4 ? 6 : 2);  // RGBA or RGB

        const testing_support::Png back = testing_support::DecodePng(png);
        ASSERT_EQ(back.error, "");
        EXPECT_EQ(back.width, img.width);
        EXPECT_EQ(back.height, img.height);
        EXPECT_EQ(back.channels, img.channels);
        EXPECT_EQ(back.pixels, img.pixels);
    }
}

TEST(PngWriter, ImageDataIsCompressed) {
    // A screenshot-sized smooth picture: the stored form would be a little over its raw bytes.
    const Bitmap img = Gradient(640, 360, 3);
    const std::vector<std::uint8_t> png = PngWriter::Encode(img);
    // The raw pixels are 640 * 360 * 3 = 691200 bytes, so the file has to stay under 172800, which
    // stored data could not do.
    EXPECT_LT(png.size(), img.pixels.size() / 4);
    EXPECT_EQ(testing_support::DecodePng(png).pixels, img.pixels);
}

TEST(PngWriter, WrittenFileReadsBackWithPythonZlib) {
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    testing_support::TempDir dir;
    const Bitmap img = Gradient(200, 150, 4);
    ASSERT_TRUE(PngWriter::Write(img, dir / "g.png"));
    EXPECT_EQ(testing_support::LoadPng(dir / "g.png").pixels, img.pixels);

    // A second, independent decoder: walk the chunks, inflate IDAT with zlib, undo each row's
    // filter, and print one pixel.
    const std::string script = dir.path().string() + "/check.py";
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before Python is started. An assertion that fails in it gives a non-zero exit code,
    // which the test checks below.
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
bpp, stride = 4, w * 4
assert len(raw) == h * (stride + 1), len(raw)
rows, prev = [], bytearray(stride)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 0: p = 0
        elif f == 1: p = a
        elif f == 2: p = b
        elif f == 3: p = (a + b) // 2
        elif f == 4:
            q = a + b - c
            pa, pb, pc = abs(q - a), abs(q - b), abs(q - c)
            p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        else: raise SystemExit('filter %d' % f)
        line[i] = (line[i] + p) & 0xff
    rows.append(line)
    prev = line
x, y = 17, 33
p = rows[y][x * 4:x * 4 + 4]
print('%d %d %d %d %d %d' % (w, h, p[0], p[1], p[2], p[3]))
)";
    const std::string out = dir.path().string() + "/out.txt";
    ASSERT_EQ(
        std::system(("python3 " + script + " " + (dir / "g.png").string() + " > " + out).c_str()),
        0);
    std::ifstream in(out);
    // Starting at 0 means that an output with nothing in it fails on the width instead of
    // comparing leftover values.
    int w = 0, h = 0, r = 0, g = 0, b = 0, a = 0;
    in >> w >> h >> r >> g >> b >> a;
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // The same pixel as the script's x and y; the two must be changed together. By Gradient's
    // formulas it holds 17 * 7 = 119, 33 * 3 = 99, 17 ^ 33 = 48 and 255 - 17 = 238.
    const std::uint8_t* p = img.At(17, 33);
    EXPECT_EQ(r, p[0]);
    EXPECT_EQ(g, p[1]);
    EXPECT_EQ(b, p[2]);
    EXPECT_EQ(a, p[3]);
}

TEST(PngWriter, BadImageOrPathIsReportedNotWritten) {
    testing_support::TempDir dir;
    LogCapture log;
    // The size still says 4 by 4 with 4 channels, 64 bytes, while only 10 are there: the encoder
    // has to compare the two before it reads.
    Bitmap shortPixels(4, 4, 4);
    shortPixels.pixels.resize(10);
    Bitmap twoChannels(4, 4, 4);
    twoChannels.channels = 2;
    for (const Bitmap& bad : {shortPixels, twoChannels, Bitmap()}) {
        SCOPED_TRACE(bad.channels);
        // Cleared in each round, or the message from the round before would satisfy the check.
        log.Clear();
        EXPECT_TRUE(PngWriter::Encode(bad).empty());
        EXPECT_TRUE(log.Contains("cannot encode"));
        EXPECT_FALSE(PngWriter::Write(bad, dir / "bad.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    }
    // A folder that is not there, and a folder in place of the file.
    for (const std::filesystem::path& path : {dir / "missing-folder" / "x.png", dir.path()}) {
        SCOPED_TRACE(path.string());
        log.Clear();
        EXPECT_FALSE(PngWriter::Write(Gradient(2, 2, 3), path));
        EXPECT_TRUE(log.Contains("cannot open"));
    }
    // Writing must not create the missing folder on the way to failing.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}
