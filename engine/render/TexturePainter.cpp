/*
 * Paints small images from a pattern name, a colour list and a glyph. Paint picks a painter by
 * name, and every painter but Plain hands Shade a function that turns a texel's centre (u, v) into
 * a colour, with v growing downwards from the top. A colour missing from the list is replaced by a
 * fallback. The pixels depend on nothing but the description, which is what lets ContentKey stand
 * for the picture. The only state kept between calls is the set of names already warned about.
 */
#include "engine/render/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

Colour Pick(const Texture& t, std::size_t i, Colour fallback) {
    return i < t.colours.size() ? t.colours[i] : fallback;
}

Colour Scaled(Colour c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// A repeatable hash noise in 0..1 for texel (x, y).
float Noise(int x, int y) {
    // Unsigned arithmetic wraps, so large products are well defined. The low 16 bits divided by
    // 65535 give 0 to 1, both ends included.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Pixel centre in 0..1 coordinates.
float Fx(const Bitmap& img, int x) {
    // For a width of 4 the centres are 0.125, 0.375, 0.625 and 0.875, so neither 0 nor 1 is
    // reached.
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width);
}
float Fy(const Bitmap& img, int y) {
    return (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height);
}

template <class Shader>
void Shade(Bitmap& img, Shader shader) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            img.Set(x, y, shader(Fx(img, x), Fy(img, y), x, y));
        }
    }
}

std::size_t Band(float t, std::size_t count) {
    // With 3 bands, 0.7 gives 2.1 and so band 2; the min keeps t = 1 in the last band. count must
    // be at least 1, as count - 1 would wrap at zero.
    return std::min(count - 1, static_cast<std::size_t>(t * static_cast<float>(count)));
}

Bitmap Plain(const Texture& t) {
    Bitmap img(4, 4);
    img.Fill(Pick(t, 0, {}));
    return img;
}

Bitmap Stripes(const Texture& t) {
    Bitmap img(128, 128);
    // One band per colour across the image, and at least one so that Band's precondition holds for
    // an empty list.
    const std::size_t n = std::max<std::size_t>(t.colours.size(), 1);
    Shade(img, [&](float u, float, int x, int y) {
        // Blades: a little brightness noise, stronger along v so it reads as mown grass.
        const float k = 0.94f + 0.08f * Noise(x, y / 2) + 0.03f * Noise(x / 4, y);
        // k runs from 0.94 to 1.05, so bright colours can reach the clamp in Scaled.
        return Scaled(Pick(t, Band(u, n), {}), k);
    });
    return img;
}

Bitmap Checker(const Texture& t) {
    Bitmap img(64, 64);
    Shade(img, [&](float u, float v, int, int) {
        // Each square is 8 texels wide: texel (8, 0) has u = 0.133, so cx is 1, cy is 0 and the
        // odd sum picks the second colour.
        const int cx = static_cast<int>(u * 8), cy = static_cast<int>(v * 8);
        return ((cx + cy) % 2 == 0) ? Pick(t, 0, {}) : Pick(t, 1, {0, 0, 0, 1});
    });
    return img;
}

Bitmap Flag(const Texture& t, const std::string& pattern) {
    Bitmap img(96, 64);
    const Colour a = Pick(t, 0, {});
    // Falling back to the first colour turns a one-colour disc, cross or diamond into a plain
    // flag.
    const Colour b = Pick(t, 1, a);
    const std::size_t n = std::max<std::size_t>(t.colours.size(), 1);
    // Matches 96 by 64. Scaling dx by it measures both axes in flag heights, so discs stay round
    // and the arms of the cross are equally thick.
    const float aspect = 1.5f;
    Shade(img, [&](float u, float v, int, int) -> Colour {
        if (pattern == "horizontal") {
            return Pick(t, Band(v, n), a);
        }
        if (pattern == "vertical") {
            return Pick(t, Band(u, n), a);
        }
        if (pattern == "canton") {
            // The field is seven of the thirteen stripes high. Dot cells are 0.066 by 0.1, which
            // gives about six columns, and a dot's radius is roughly a quarter of its cell.
            if (u < 0.4f && v < 7 / 13.0f) {
                // A field of dots at the hoist's top.
                const float fx = std::fmod(u / 0.066f, 1.0f), fy = std::fmod(v / 0.1f, 1.0f);
                const bool dot = (fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f) < 0.06f;
                return dot ? b : Pick(t, 2, a);
            }
            return static_cast<int>(v * 13) % 2 == 0 ? a : b;
        }
        if (pattern == "shield") {
            // The box is 0.3 by 0.52 and its cells 0.06 by 0.104, which makes 5 by 5 checks.
            if (u >= 0.35f && u < 0.65f && v >= 0.2f && v < 0.72f) {
                const int cx = static_cast<int>((u - 0.35f) / 0.06f);
                const int cy = static_cast<int>((v - 0.2f) / 0.104f);
                return (cx + cy) % 2 == 0 ? a : b;
            }
            return Pick(t, Band(v, 3), a);
        }
        const float dx = (u - 0.5f) * aspect, dy = v - 0.5f;
        if (pattern == "disc") {
            return dx * dx + dy * dy < 0.3f * 0.3f ? b : a;
        }
        if (pattern == "cross") {
            return (std::abs(dx) < 0.1f || std::abs(dy) < 0.1f) ? b : a;
        }
        // diamond
        if (dx * dx + dy * dy < 0.2f * 0.2f && t.colours.size() > 2) {
            return t.colours[2];
        }
        return std::abs(dx) / 0.68f + std::abs(dy) / 0.42f < 1.0f ? b : a;
    });
    return img;
}

bool InStar(float dx, float dy, float radius) {
    // Five points: inside when the radius at this angle is under the star's outline.
    const float r = std::sqrt(dx * dx + dy * dy);
    // Measured from straight up, as v grows downwards, so one tip points to the top.
    const float a = std::atan2(dx, -dy);
    const float sector = 2 * kPi / 5;
    // Adding a full turn keeps the angle positive, since fmod would otherwise return a negative
    // remainder.
    float f = std::fmod(a + kPi * 2, sector) / sector;  // 0..1 within a point
    f = std::abs(f - 0.5f) * 2;                         // 1 at the tips, 0 between them
    // The outline falls from radius at the tips to 0.45 of it between them: for 0.3, from 0.3 to
    // 0.135.
    return r < radius * (0.45f + 0.55f * f);
}

Bitmap Badge(const Texture& t) {
    Bitmap img(64, 64);
    const Colour face = Pick(t, 0, {});
    const Colour mark = Pick(t, 1, {0, 0, 0, 1});
    std::uint32_t pick = 0;
    for (char c : t.glyph) {
        // The cast keeps the hash the same whether char is signed or not. The glyph "a" gives 97,
        // and 97 % 4 is 1, a plus sign; different glyphs may share a mark.
        pick = pick * 31 + static_cast<unsigned char>(c);
    }
    const bool star = t.glyph == "star" || t.glyph == "crown";
    Shade(img, [&](float u, float v, int, int) -> Colour {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // From the outside in: transparent corners, a ring from 0.42 to 0.48, then the face.
        if (r > 0.48f) {
            return {0, 0, 0, 0};
        }
        if (r > 0.42f) {
            return mark;
        }
        if (t.glyph.empty()) {
            return face;
        }
        bool inMark = false;
        if (star) {
            inMark = InStar(dx, dy, 0.3f);
        } else {
            switch (pick % 4) {
                case 0:
                    inMark = std::abs(dx) + std::abs(dy) < 0.24f;
                    break;
                case 1:
                    inMark = std::abs(dx) < 0.07f || std::abs(dy) < 0.07f;
                    break;
                case 2:
                    inMark = r > 0.14f && r < 0.24f;
                    break;
                default:
                    inMark = std::abs(dx - dy) < 0.08f || std::abs(dx + dy) < 0.08f;
                    break;
            }
            // Cuts the arms of both crosses off well inside the ring.
            inMark = inMark && r < 0.3f;
        }
        return inMark ? mark : face;
    });
    return img;
}

Bitmap Portrait(const Texture& t) {
    Bitmap img(64, 64);
    const Colour skin = Pick(t, 0, {0.9f, 0.75f, 0.6f, 1});
    const Colour hair = Pick(t, 1, {0.2f, 0.1f, 0.05f, 1});
    const Colour kit = Pick(t, 2, {0.3f, 0.3f, 0.3f, 1});
    Shade(img, [&](float u, float v, int, int) -> Colour {
        const float hx = u - 0.5f, hy = v - 0.42f;
        // Below 1 inside an ellipse 0.2 by 0.24 in half-size; being tested first, the head covers
        // whatever lies behind it.
        const float head = (hx * hx) / (0.2f * 0.2f) + (hy * hy) / (0.24f * 0.24f);
        if (head < 1.0f) {
            // Hair fills the top of the head and reaches lower only near its edge, where head
            // exceeds 0.35, which leaves a forehead.
            return (hy < -0.08f && head > 0.35f) || hy < -0.16f ? hair : skin;
        }
        // The shoulders are an ellipse centred below the picture, so only its top shows, from v =
        // 0.69 down.
        const float sx = u - 0.5f, sy = v - 1.05f;
        if ((sx * sx) / (0.42f * 0.42f) + (sy * sy) / (0.36f * 0.36f) < 1.0f) {
            return kit;
        }
        return Scaled(kit, 0.35f + 0.25f * (1.0f - v));
    });
    return img;
}

Bitmap Kit(const Texture& t, const std::string& style) {
    Bitmap img(128, 128);
    const Colour shirt = Pick(t, 0, {});
    const Colour second = Pick(t, 1, shirt);
    const Colour socks = Pick(t, 2, shirt);
    const Colour trim = Pick(t, 3, second);
    // Taken from KitRegion so the painted parts stay where meshes look for them: of 128 rows the
    // shirt gets 80, the shorts 32 and the socks 16.
    const float shirtEnd = KitRegion::Shirt().to.v, shortsEnd = KitRegion::Shorts().to.v;
    Shade(img, [&](float u, float v, int, int) -> Colour {
        if (v >= shortsEnd) {
            // Socks with a trim band at the top.
            return v < shortsEnd + 0.03f ? trim : socks;
        }
        if (v >= shirtEnd) {
            // Shorts with a trim hem at the bottom.
            return v > shortsEnd - 0.025f ? trim : second;
        }
        const float sv = v / shirtEnd;  // 0 at the collar, 1 at the hem
        if (sv < 0.06f || sv > 0.95f) {
            return trim;
        }
        if (style == "stripes") {
            // Ten stripes, an even number, so the colours still alternate where u wraps from 1 to
            // 0.
            return static_cast<int>(u * 10) % 2 == 0 ? shirt : second;
        }
        if (style == "hoops") {
            return static_cast<int>((sv - 0.06f) * 6) % 2 == 0 ? shirt : second;
        }
        if (style == "sash") {
            // One diagonal band over the front half (u 0..0.5 faces forward on a torso).
            const float d = std::fmod(u * 2.0f, 2.0f) - sv * 0.9f;
            // The band moves sideways with sv: halfway down the shirt it is centred on u = 0.25
            // and covers about 0.17 to 0.33.
            return u < 0.5f && std::abs(d - 0.05f) < 0.16f ? second : shirt;
        }
        if (style == "checks") {
            const int cx = static_cast<int>(u * 12), cy = static_cast<int>(sv * 6);
            return (cx + cy) % 2 == 0 ? shirt : second;
        }
        // Plain and unknown styles end here, with trim, shorts and socks painted as usual.
        return shirt;
    });
    return img;
}

void WarnUnknown(const std::string& pattern) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    // The lock guards the set, so pictures may be painted on several threads.
    std::lock_guard lock(mutex);
    if (warned.insert(pattern).second) {
        Log::Warning("texture pattern '" + pattern + "' is unknown; painting it plain");
    }
}

}  // namespace

Bitmap TexturePainter::Paint(const Texture& texture) {
    const std::string& p = texture.pattern;
    if (p.empty() || p == "plain" || p == "solid") {
        return Plain(texture);
    }
    if (p == "stripes") {
        return Stripes(texture);
    }
    if (p == "checker") {
        return Checker(texture);
    }
    if (p == "horizontal" || p == "vertical" || p == "disc" || p == "cross" || p == "diamond" ||
        p == "canton" || p == "shield") {
        return Flag(texture, p);
    }
    if (p == "icon" || p == "avatar") {
        return Badge(texture);
    }
    if (p == "portrait") {
        return Portrait(texture);
    }
    // rfind limited to position 0 tests for a prefix without searching the rest of the name.
    if (p.rfind("kit:", 0) == 0) {
        const std::string style = p.substr(4);
        if (style != "plain" && style != "stripes" && style != "hoops" && style != "sash" &&
            style != "checks") {
            WarnUnknown(p);
        }
        return Kit(texture, style);
    }
    WarnUnknown(p);
    return Plain(texture);
}

std::string TexturePainter::ContentKey(const Texture& texture) {
    std::string key = texture.pattern;
    key += '|';
    char buf[40];
    for (const Colour& c : texture.colours) {
        // A colour in 0..1 takes 28 characters. Four decimals are far finer than an 8-bit step of
        // about 0.0039, while tiny rounding differences still share a key.
        std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f;", static_cast<double>(c.r),
                      static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
        key += buf;
    }
    key += '|';
    key += texture.glyph;
    return key;
}

}  // namespace engine
