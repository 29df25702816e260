/*
 * Paints textures into bitmaps and samples single pixels to check that each pattern puts its
 * colours where expected, then checks how a cache shares and drops those pictures. The painter
 * tests go through the same path: Hex parses the colours, Paint fills a bitmap, At picks a pixel
 * by relative position and Close compares it with a tolerance. The cache test is one ordered
 * story, in which each step relies on the entries and counts left by the step before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePainter.h"

using namespace engine;

namespace {

// Uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a void function;
// after a bad string the test is marked failed but carries on with whatever c holds.
Colour Hex(const char* text) {
    Colour c;
    EXPECT_TRUE(Colour::Parse(text, c)) << text;
    return c;
}

// Colour at a point given in 0..1 picture coordinates.
Colour At(const Bitmap& img, float u, float v) {
    // Scaling by size minus one keeps 1.0 on the last pixel instead of one past it, and the cast
    // truncates: with a width of 101, u = 0.5 gives column 50 and u = 1 gives column 100.
    return img.Get(static_cast<int>(u * static_cast<float>(img.width - 1)),
                   static_cast<int>(v * static_cast<float>(img.height - 1)));
}

// Each channel must be within eps by itself, and alpha is ignored, so transparency needs its own
// check.
bool Close(Colour a, Colour b, float eps = 0.02f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

}  // namespace

TEST(TexturePainter, FlagsPutTheColoursWhereTheirPatternSays) {
    const Colour red = Hex("#ce1124"), white = Hex("#ffffff"), blue = Hex("#0055a4");
    const Colour green = Hex("#009c3b"), yellow = Hex("#ffdf00"), navy = Hex("#002776");
    struct Case {
        Texture texture;
        float u, v;
        Colour expected;
    };
    // For disc, cross and diamond the first colour is the background. The cross is sampled once in
    // each arm and once at 0.15, 0.15, which lies outside both.
    const Case cases[] = {
        {{"", "horizontal", {red, white, blue}, ""}, 0.5f, 0.05f, red},
        {{"", "horizontal", {red, white, blue}, ""}, 0.5f, 0.5f, white},
        {{"", "horizontal", {red, white, blue}, ""}, 0.5f, 0.95f, blue},
        {{"", "vertical", {blue, white, red}, ""}, 0.05f, 0.5f, blue},
        {{"", "vertical", {blue, white, red}, ""}, 0.95f, 0.5f, red},
        {{"", "disc", {white, red}, ""}, 0.5f, 0.5f, red},
        {{"", "disc", {white, red}, ""}, 0.05f, 0.05f, white},
        {{"", "cross", {white, red}, ""}, 0.5f, 0.1f, red},
        {{"", "cross", {white, red}, ""}, 0.1f, 0.5f, red},
        {{"", "cross", {white, red}, ""}, 0.15f, 0.15f, white},
        {{"", "diamond", {green, yellow, navy}, ""}, 0.5f, 0.5f, navy},
        {{"", "diamond", {green, yellow, navy}, ""}, 0.5f, 0.2f, yellow},
        {{"", "diamond", {green, yellow, navy}, ""}, 0.03f, 0.05f, green},
        {{"", "plain", {blue}, ""}, 0.5f, 0.5f, blue},
    };
    for (const Case& c : cases) {
        const Bitmap img = TexturePainter::Paint(c.texture);
        // ASSERT ends the test here, so no pixel is read from an invalid bitmap.
        ASSERT_TRUE(img.valid());
        EXPECT_TRUE(Close(At(img, c.u, c.v), c.expected))
            << c.texture.pattern << " at " << c.u << "," << c.v;
    }
}

TEST(TexturePainter, GrassStripesAlternateAcrossU) {
    const Colour a = Hex("#3f9b3a"), b = Hex("#4aab44");
    const Bitmap img = TexturePainter::Paint({"grass", "stripes", {a, b}, ""});
    // Blade noise varies brightness a little; the hue of each half stays its colour's.
    auto nearer = [&](Colour c) { return std::abs(c.g - a.g) < std::abs(c.g - b.g) ? 0 : 1; };
    // nearer yields 1 for b, so both sums count samples that look like b: few are expected at u =
    // 0.2 and many at u = 0.8.
    int left = 0, right = 0;
    for (int y = 0; y < img.height; y += 7) {
        left += nearer(At(img, 0.2f, static_cast<float>(y) / static_cast<float>(img.height)));
        right += nearer(At(img, 0.8f, static_cast<float>(y) / static_cast<float>(img.height)));
    }
    // Rounds up to match the loop, which also samples row 0: a height of 15 visits rows 0, 7 and
    // 14, and (15 + 6) / 7 is 3.
    const int samples = (img.height + 6) / 7;
    // The quarter of slack on either side lets noise tip some samples over the midpoint between
    // the two greens.
    EXPECT_LT(left, samples / 4);
    EXPECT_GT(right, samples * 3 / 4);
}

TEST(TexturePainter, KitAtlasHasShirtPatternShortsAndSocks) {
    const Colour shirt = Hex("#74acdf"), second = Hex("#ffffff"), socks = Hex("#1b1b3a"),
                 trim = Hex("#ff0000");
    const float shirtMid = KitRegion::Shirt().to.v * 0.5f;
    const float shortsMid = (KitRegion::Shorts().from.v + KitRegion::Shorts().to.v) * 0.5f;
    const float socksMid = (KitRegion::Socks().from.v + KitRegion::Socks().to.v) * 0.5f;
    for (const char* style : {"plain", "stripes", "hoops", "sash", "checks"}) {
        SCOPED_TRACE(style);
        // The second colour serves twice, as the shirt's pattern colour and as the shorts, which
        // is why the shorts are compared with it even for plain.
        const Bitmap img = TexturePainter::Paint(
            {"", std::string("kit:") + style, {shirt, second, socks, trim}, ""});
        EXPECT_TRUE(Close(At(img, 0.5f, shortsMid), second));
        EXPECT_TRUE(Close(At(img, 0.5f, socksMid), socks));
        EXPECT_TRUE(Close(At(img, 0.5f, 0.01f), trim));  // collar
        // Count the two shirt colours over the shirt: plain has one, the rest both.
        std::set<int> seen;
        // v runs from 0.4 to 1.525 times shirtMid, that is from 20% to about 76% of the shirt's
        // lower limit, so the grid stays off the shorts.
        for (int i = 0; i < 64; ++i) {
            for (int j = 0; j < 16; ++j) {
                const Colour c =
                    At(img, static_cast<float>(i) / 64.0f,
                       shirtMid * 0.4f + static_cast<float>(j) / 16.0f * shirtMid * 1.2f);
                // 2 stands for neither colour and is not asserted on, so blended or trim pixels do
                // not fail the test.
                seen.insert(Close(c, shirt) ? 0 : Close(c, second) ? 1 : 2);
            }
        }
        EXPECT_TRUE(seen.count(0));
        EXPECT_EQ(seen.count(1) != 0, std::string(style) != "plain");
    }
}

TEST(TexturePainter, UnknownPatternWarnsOnceAndPaintsPlain) {
    // Has to exist before the first Paint, or the single warning would be logged before capture
    // starts.
    LogCapture log;
    const Colour c = Hex("#123456");
    for (int i = 0; i < 3; ++i) {
        const Bitmap img = TexturePainter::Paint({"", "zigzag-unknown", {c}, ""});
        EXPECT_TRUE(Close(img.Get(0, 0), c));
    }
    EXPECT_EQ(log.Count("zigzag-unknown"), 1);
    // No colours at all is not a crash either.
    for (const char* p : {"horizontal", "kit:hoops", "stripes", "portrait", "icon", "diamond"}) {
        EXPECT_TRUE(TexturePainter::Paint({"", p, {}, ""}).valid()) << p;
    }
}

TEST(TexturePainter, BadgesAndPortraitsDifferByTheirInputs) {
    // Both badges share pattern and colours, so only the last field can make their pixels differ.
    const Bitmap star =
        TexturePainter::Paint({"", "icon", {Hex("#ffd84a"), Hex("#5a4300")}, "star"});
    const Bitmap bolt =
        TexturePainter::Paint({"", "icon", {Hex("#ffd84a"), Hex("#5a4300")}, "bolt"});
    EXPECT_NE(star.pixels, bolt.pixels);
    EXPECT_EQ(star.Get(0, 0).a, 0.0f);  // round badge, clear corners
    const Bitmap a = TexturePainter::Paint(
        {"", "portrait", {Hex("#e8b894"), Hex("#3b2314"), Hex("#ff5a1f")}, ""});
    const Bitmap b = TexturePainter::Paint(
        {"", "portrait", {Hex("#5c3620"), Hex("#0a0a0a"), Hex("#b266ff")}, ""});
    EXPECT_NE(a.pixels, b.pixels);
    EXPECT_TRUE(Close(At(a, 0.5f, 0.5f), Hex("#e8b894")));  // the face
}

TEST(TextureCache, SharesByIdentityAndByContentAndNoticesEdits) {
    TextureCache cache;
    auto flag = std::make_shared<Texture>(
        Texture{"France", "vertical", {Hex("#0055a4"), Hex("#ffffff"), Hex("#ef4135")}, ""});
    // A separate object with equal content; the new name must not count as part of the look.
    auto twin = std::make_shared<Texture>(*flag);
    twin->name = "Twin";
    TextureCache::Entry* a = cache.Get(flag);
    EXPECT_EQ(cache.Get(flag), a);
    EXPECT_EQ(cache.Get(twin), a);  // same look, same picture
    EXPECT_EQ(cache.paintCount(), 1u);
    EXPECT_EQ(cache.identityCount(), 2u);

    // Re-dressing in place repaints for that texture only.
    flag->colours[0] = Hex("#000000");
    // The pointer is the same as before, so the cache can only notice the edit by looking at the
    // content again.
    TextureCache::Entry* edited = cache.Get(flag);
    EXPECT_NE(edited, a);
    EXPECT_EQ(cache.paintCount(), 2u);
    // The twin still has the old colours, so the old entry must survive the edit.
    EXPECT_EQ(cache.Get(twin), a);
    EXPECT_TRUE(Close(edited->image.Get(0, 0), Hex("#000000")));
    EXPECT_EQ(cache.Get(nullptr), nullptr);

    // A dropped texture's identity goes; a long-unused picture too, handing back its GPU id.
    a->gpuTexture = 42;
    // Releases the test's only owner of the twin. The Gets that follow use only flag, so the old
    // picture ages past the limit given to Prune while the edited one stays fresh.
    twin.reset();
    for (int i = 0; i < 10; ++i)
        cache.Get(flag);
    // The entry behind a is dropped here, so a must not be dereferenced from this point on.
    const auto freed = cache.Prune(5);
    EXPECT_EQ(cache.identityCount(), 1u);
    EXPECT_EQ(cache.contentCount(), 1u);
    EXPECT_EQ(freed, std::vector<std::uint32_t>{42});
}
