/*
 * Turns the interface tree's draw items into ImGui draw-list calls, using vector shapes and font
 * glyphs instead of picture files. Paint walks the items in order, sets each item's clip, and
 * hands it to DrawImage or DrawText by its dynamic type; DrawImage deals with partial fills, then
 * DrawPicture chooses shapes by the texture's pattern name and DrawGlyph by its glyph name. Output
 * goes into the surface's foreground list, which exists only between its BeginFrame and EndFrame,
 * so calls outside a frame draw nothing. Later calls cover earlier ones, and the order of the
 * shapes inside each drawing relies on that. Pushed clips must be popped, or they would cut
 * whatever is drawn next.
 */
#include "engine/window/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/window/UiDrawSurface.h"

namespace engine {

namespace {

// Pi, half a turn in radians. Degrees become radians as degrees * kTurnHalf / 180, and a step of
// kTurnHalf / 4 is 45 degrees.
constexpr float kTurnHalf = 3.14159265358979f;

// Packs a colour for ImGui. Channels are clamped before scaling because a value past 255 would
// spill into the neighbouring channel of the packed word; colour sums and products elsewhere may
// therefore leave 0..1. Rounding is to nearest: 0.5 gives 127.5, stored as 128.
ImU32 U32(Colour c) {
    const auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 V(float x, float y) {
    return {x, y};
}

// Multiplies alpha as well as colour, which is how a tint fades a whole drawing: alpha 0.5 under a
// tint alpha of 0.5 ends at 0.25. Nothing is clamped until U32.
Colour Mul(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Scales the three colour channels and leaves alpha as it was, so a darker edge is as opaque as
// the face it belongs to.
Colour Darker(Colour c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Colour i of the texture, tinted; fallback when the texture has fewer colours.
Colour Pick(const Texture* t, std::size_t i, Colour fallback, Colour tint) {
    // A null texture counts as one without colours. The fallback passes through the tint just as a
    // stored colour does.
    const Colour c = t != nullptr && i < t->colours.size() ? t->colours[i] : fallback;
    return Mul(c, tint);
}

bool Visible(Colour c) {
    // The threshold sits just above half a step of an 8-bit channel: 0.002 * 255 = 0.51 rounds to
    // 1, so a colour that passes has an alpha byte of at least 1.
    return c.a > 0.002f;
}

// The last argument intersects the new rectangle with the clip in force, so a nested clip can
// shrink the visible area but not widen it. The caller owes a matching PopClipRect.
void PushClip(ImDrawList& list, const Rect& r) {
    list.PushClipRect(V(r.x, r.y), V(r.x + r.width, r.y + r.height), true);
}

// A filled sector as fans of at most 90 degrees, so every piece stays convex. Degrees are
// clockwise from straight up on screen.
void FillSector(ImDrawList& list, ImVec2 centre, float radius, float startDeg, float sweepDeg,
                ImU32 colour) {
    // A sweep of exactly zero would give no pieces, and the division for step would then be zero
    // by zero.
    if (std::fabs(sweepDeg) < 0.01f) {
        return;
    }
    // A sweep of 200 degrees gives ceil(2.22) = 3 pieces of about 66.7 degrees. A negative sweep
    // keeps its sign in step: -100 gives 2 pieces of -50.
    const int pieces = static_cast<int>(std::ceil(std::fabs(sweepDeg) / 90.0f));
    const float step = sweepDeg / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        // ImGui measures angles from the right-hand direction, and with y pointing down they grow
        // clockwise. Taking 90 degrees off moves the zero to straight up: a start of 0 becomes
        // -90, which is the top.
        const float a0 = (startDeg + step * static_cast<float>(i) - 90.0f) * kTurnHalf / 180.0f;
        const float a1 = (startDeg + step * static_cast<float>(i + 1) - 90.0f) * kTurnHalf / 180.0f;
        list.PathLineTo(centre);
        // The smaller angle goes first, so a sweep that runs anticlockwise still traces its
        // outline in the same direction as a clockwise one.
        list.PathArcTo(centre, radius, std::min(a0, a1), std::max(a0, a1));
        // Filling also empties the path, so the next piece starts from its own centre point.
        list.PathFillConvex(colour);
    }
}

// A stretch of one line in a single colour. Its width is the sum of its words' measured widths,
// and DrawText moves along the line by it.
struct Segment {
    std::string text;
    Colour colour;
    float width = 0;
};

// One laid-out line; its width is the sum of its segments' widths and is what the horizontal
// alignment works from. A line without segments is a blank line and still takes up height.
struct Line {
    std::vector<Segment> segments;
    float width = 0;
};

// Width of one unwrapped piece of text at the given size. The end pointer is passed because a
// string_view need not end in a zero byte.
float Measure(ImFont* font, float size, std::string_view s) {
    return font->CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

// Lays the runs out in lines: explicit line breaks always, and word breaks at maxWidth when
// wrapping (a single word wider than the line stays whole).
std::vector<Line> Layout(const std::vector<TextRun>& runs, ImFont* font, float size, bool wrap,
                         float maxWidth) {
    // Starting with one line means lines.back() is valid from the first word, and that runs
    // without text still yield one blank line. A line break at the very end likewise leaves a
    // blank last line, which counts towards the block's height.
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        std::size_t at = 0;
        const std::string& s = run.text;
        while (at < s.size()) {
            if (s[at] == '\n') {
                lines.emplace_back();
                ++at;
                continue;
            }
            // The next word with the spaces before it.
            std::size_t end = at;
            // Spaces belong to the word after them: "Goal for Reds" is cut into "Goal", " for" and
            // " Reds". The end of a run also ends a word, so a line may wrap where the colour
            // changes even without a space there.
            while (end < s.size() && s[end] == ' ') {
                ++end;
            }
            while (end < s.size() && s[end] != ' ' && s[end] != '\n') {
                ++end;
            }
            std::string word = s.substr(at, end - at);
            float w = Measure(font, size, word);
            Line& line = lines.back();
            // The test for a width above zero lets an overlong word stay on an empty line instead
            // of pushing blank lines ahead of it. The half unit absorbs rounding: with 60 used of
            // 100, a word of 40.4 stays and one of 41 wraps.
            if (wrap && line.width > 0 && line.width + w > maxWidth + 0.5f) {
                // A word that moves to a new line loses its leading spaces, so the line begins at
                // the word itself, and it is measured again without them. A word made of spaces
                // alone becomes empty and adds no segment.
                const std::size_t firstChar = word.find_first_not_of(' ');
                word = firstChar == std::string::npos ? std::string() : word.substr(firstChar);
                w = Measure(font, size, word);
                lines.emplace_back();
            }
            // Looked up again because the emplace_back above may have moved the vector's storage,
            // leaving the earlier reference dangling; it also has to be the new line after a wrap.
            Line& target = lines.back();
            if (!word.empty()) {
                // Neighbouring words of the same colour join one segment, even across runs, so
                // DrawText issues one text call per stretch of colour and not one per word.
                if (!target.segments.empty() && target.segments.back().colour == run.color) {
                    target.segments.back().text += word;
                    target.segments.back().width += w;
                } else {
                    target.segments.push_back({word, run.color, w});
                }
                target.width += w;
            }
            at = end;
        }
    }
    return lines;
}

// A footballer's head and shoulders in a disc (colours: skin, hair, kit): the kit fills the
// lower disc as shoulders, the head sits above with its hair as a cap.
void DrawPortrait(ImDrawList& list, ImVec2 centre, float radius, Colour skin, Colour hair,
                  Colour kit) {
    // A slightly larger disc set a little lower shows as a soft shadow along the bottom edge. Its
    // alpha follows the skin colour's, so it fades out with the portrait.
    list.AddCircleFilled(V(centre.x, centre.y + radius * 0.06f), radius * 1.02f,
                         U32({0, 0, 0, 0.22f * skin.a}));
    list.AddCircleFilled(centre, radius, U32(Darker(kit, 0.42f)));
    // Shoulders: the part of a wide circle below the head that lies inside the disc, traced
    // from a point inside both (the intersection of two discs is convex).
    const ImVec2 body = V(centre.x, centre.y + radius * 1.02f);
    const float bodyRadius = radius * 0.66f;
    const ImVec2 inside = V(centre.x, centre.y + radius * 0.7f);
    constexpr int kSteps = 48;
    ImVec2 points[kSteps];
    // Distance from the inside point along the unit direction (dx, dy) to a circle: the positive
    // root of |p + t*d| = rad. Going straight up to the body circle with radius 1, b is 0.32 and
    // the root is -0.32 + 0.66 = 0.34, which lands at 0.7 - 0.34 = 0.36 below the centre, the top
    // of the shoulders.
    const auto reach = [&](ImVec2 c, float rad, float dx, float dy) {
        const float px = inside.x - c.x, py = inside.y - c.y;
        const float b = dx * px + dy * py;
        return -b + std::sqrt(std::max(0.0f, b * b - (px * px + py * py - rad * rad)));
    };
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2 * kTurnHalf * static_cast<float>(i) / kSteps;
        const float dx = std::cos(a), dy = std::sin(a);
        // The nearer of the two circles bounds the overlap in that direction. Straight down the
        // disc is met after 0.27 of the radius and the body after 0.98, so the shoulders end at
        // the disc and don't spill out of it.
        const float t =
            std::min(reach(centre, radius * 0.97f, dx, dy), reach(body, bodyRadius, dx, dy));
        points[i] = V(inside.x + dx * t, inside.y + dy * t);
    }
    list.AddConvexPolyFilled(points, kSteps, U32(kit));
    const ImVec2 head = V(centre.x, centre.y - radius * 0.14f);
    // The hair is a full circle and the skin covers most of it. The skin circle is smaller and set
    // 0.07 lower, so its top is 0.28 above the head's centre against the hair's 0.4, leaving a
    // cap; at the chin it reaches 0.42 and hides the hair.
    list.AddCircleFilled(head, radius * 0.4f, U32(hair));
    list.AddCircleFilled(V(head.x, head.y + radius * 0.07f), radius * 0.35f, U32(skin));
    // Drawn last to cover the edges of the shapes beneath. A stroke is centred on its radius, so
    // the circle is pulled in: at radius 100 the line runs from 94.5 to 99.5.
    list.AddCircle(centre, radius - std::max(1.0f, radius * 0.03f), U32(Darker(kit, 0.8f)), 0,
                   std::max(1.5f, radius * 0.05f));
}

}  // namespace

// An exact, case-sensitive match against a list kept separately from the chain of names in
// DrawGlyph. Adding a drawing there does not change the answer here until its name is added to
// this list too.
bool UiPainter::IsVectorIcon(std::string_view g) {
    return g == "ball" || g == "slide" || g == "pause" || g == "ice" || g == "snowflake" ||
           g == "bolt" || g == "star" || g == "clock" || g == "shield" || g == "magnet" ||
           g == "bomb" || g == "tornado" || g == "blast" || g == "fireball" || g == "gear" ||
           g == "home" || g == "next" || g == "trophy";
}

// The font returned may be rasterised at another size than the one asked for, so callers pass
// their own size on to the measuring and drawing calls. It is fetched for each use and not stored,
// because an atlas rebuild replaces the fonts.
ImFont* UiPainter::FontFor(float pixelSize, bool bold) const {
    return surface_.Font(pixelSize, bold);
}

void UiPainter::Paint(const UISystem& ui) {
    Paint(ui.DrawList());
}

void UiPainter::Paint(const std::vector<DrawItem>& items) {
    // The list is null outside a frame, and the whole call then does nothing.
    ImDrawList* list = surface_.foreground();
    if (list == nullptr || !surface_.ready()) {
        return;
    }
    // Vector order is stacking order: a later item covers an earlier one.
    for (const DrawItem& item : items) {
        const Graphic* g = item.graphic.Get();
        if (g == nullptr) {
            continue;
        }
        const Rect rect = item.ScreenRect();
        const Rect clip = item.ScreenClip();
        if (rect.Empty() || clip.Empty()) {
            continue;
        }
        // A clip width of 1e8 or more stands for no clip at all. Leaving it out spares the list a
        // clip change, and with it a possible extra draw command, for an item that nothing cuts.
        const bool clipped = item.clip.width < 1e8f;
        if (clipped) {
            PushClip(*list, clip);
        }
        // The dynamic type decides the drawing. A graphic that is neither an Image nor a Text
        // draws nothing, though its clip is still pushed and popped.
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            DrawImage(*list, *image, rect, item.scaleFactor);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            DrawText(*list, *text, rect, item.scaleFactor);
        }
        // Tests the same flag as the push, so the clip stack is back where it was before the next
        // item.
        if (clipped) {
            list->PopClipRect();
        }
    }
}

// Goes straight into the same list as Paint, so it lies over what was painted earlier in the frame
// and under what is painted afterwards.
void UiPainter::Fill(const Rect& r, Colour colour) {
    if (ImDrawList* list = surface_.foreground()) {
        list->AddRectFilled(V(r.x, r.y), V(r.x + r.width, r.y + r.height), U32(colour));
    }
}

// Centres one text in the rect with a dark outline. The rect only places the text, it does not cut
// it: a caption wider than the rect sticks out equally on both sides.
void UiPainter::Caption(std::string_view text, const Rect& r, float pixelSize, Colour colour,
                        bool bold) {
    ImDrawList* list = surface_.foreground();
    if (list == nullptr || text.empty()) {
        return;
    }
    ImFont* font = FontFor(pixelSize, bold);
    const ImVec2 size =
        font->CalcTextSizeA(pixelSize, FLT_MAX, 0, text.data(), text.data() + text.size());
    // Whole units keep the strokes sharp. With x 10, width 100 and a text 41 wide the left edge
    // would be 39.5 and becomes 40.
    const ImVec2 at = V(std::round(r.x + (r.width - size.x) * 0.5f),
                        std::round(r.y + (r.height - size.y) * 0.5f));
    // The outline grows with the text and is at least one unit: 1 at size 16, 2 at size 32.
    const float o = std::max(1.0f, pixelSize / 16.0f);
    const ImU32 outline = U32({0, 0, 0, 0.75f * colour.a});
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            // Eight copies of the text, one towards each side and corner, make the outline. The
            // middle position is left for the coloured text, which is drawn last on top of them.
            if (dx != 0 || dy != 0) {
                list->AddText(font, pixelSize, V(at.x + dx * o, at.y + dy * o), outline,
                              text.data(), text.data() + text.size());
            }
        }
    }
    list->AddText(font, pixelSize, at, U32(colour), text.data(), text.data() + text.size());
}

// Draws the picture whole, or part of it when the image is of the filled kind. A radial fill
// branches off first, since a wedge cannot be cut out with a rectangular clip; the other fill
// methods clip the ordinary picture.
void UiPainter::DrawImage(ImDrawList& list, const Image& image, const Rect& rect, float scale) {
    const Colour tint = image.DrawColour();
    if (!Visible(tint)) {
        return;
    }
    // Without a sprite or a texture this stays null, and DrawPicture then draws a flat rectangle
    // in the tint colour.
    const Texture* texture =
        image.sprite && image.sprite->texture ? image.sprite->texture.get() : nullptr;
    if (image.type == Image::Type::Filled) {
        if (image.EffectiveFill() <= 0) {
            return;
        }
        if (image.fillMethod == Image::FillMethod::Radial360) {
            DrawRadial(list, image, rect, scale);
            return;
        }
        const Rect shown = image.FilledRect(rect);
        if (shown.Empty()) {
            return;
        }
        // The picture is laid out over its full rect and the clip reveals the filled part. A bar
        // filled halfway thus keeps the shape and corners of the full one instead of being
        // squeezed into half the width.
        PushClip(list, shown);
        DrawPicture(list, texture, tint, image.PictureRect(rect), scale);
        list.PopClipRect();
        return;
    }
    DrawPicture(list, texture, tint, image.PictureRect(rect), scale);
}

// Draws the filled share of an image as a sector in the texture's first colour. The pattern
// matters here only for choosing the radius; its other colours and its glyph are not drawn.
void UiPainter::DrawRadial(ImDrawList& list, const Image& image, const Rect& rect, float scale) {
    const Rect r = image.PictureRect(rect);
    const Texture* t =
        image.sprite && image.sprite->texture ? image.sprite->texture.get() : nullptr;
    const Colour tint = image.DrawColour();
    const ImVec2 c = V(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const bool round =
        t != nullptr && (t->pattern == "circle" || t->pattern == "ring" || t->pattern == "disc");
    // Round patterns use the inscribed circle. Others reach past the corners and let the clip
    // square the shape off: a 60 by 80 rect gives 30 when round, otherwise hypot(60, 80) / 2 + 1 =
    // 51.
    const float radius =
        round ? std::min(r.width, r.height) * 0.5f : std::hypot(r.width, r.height) * 0.5f + 1;
    PushClip(list, r);
    FillSector(list, c, radius, image.RadialStartDegrees(), image.RadialSweepDegrees(),
               U32(Pick(t, 0, {1, 1, 1, 1}, tint)));
    list.PopClipRect();
    (void)scale;
}

// A keyboard focus mark: a bright outline with a dark edge each side, so it reads on a light
// button and on a dark screen, in the shape its glyph names; it fills nothing.
void UiPainter::DrawFocus(ImDrawList& list, const Texture* t, Colour tint, const Rect& r,
                          float scale) {
    const Colour bright = Pick(t, 0, {1, 1, 1, 1}, tint);
    const Colour edge = Pick(t, 1, {0, 0, 0, 0.8f}, tint);
    const std::string_view shape = t != nullptr ? std::string_view(t->glyph) : "";
    // At scale 1 the bright line is 7 thick; at scale 0.2 it would be 1.4 and is held at 2, so the
    // mark doesn't vanish on a small window.
    const float thick = std::max(2.0f, 7 * scale);
    // Half the thickness, because a stroke is centred on its path: moving the path in by this much
    // puts the bright line's outer side on the rect's border.
    const float in = thick * 0.5f;
    const ImVec2 centre = V(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    if (shape == "circle" || shape == "avatar" || shape == "icon" || shape == "portrait" ||
        shape == "ring") {
        const float radius = std::min(r.width, r.height) * 0.5f - in;
        // The dark line goes first and is wider, so the bright one laid over it leaves a dark
        // margin on both sides: at scale 1 it is 7 + 4 = 11 thick, showing 2 inside and 2 outside.
        list.AddCircle(centre, radius, U32(edge), 0, thick + 2 * std::max(1.0f, 2 * scale));
        list.AddCircle(centre, radius, U32(bright), 0, thick);
        return;
    }
    const float side = std::min(r.width, r.height);
    // A pill takes half its shorter side, making the ends half circles; other shapes stop at 24 *
    // scale. A 200 by 80 rect at scale 1 gets 40 as a pill and 24 otherwise.
    const float rounding = shape == "pill" ? side * 0.5f : std::min(side * 0.5f, 24 * scale);
    const ImVec2 lo = V(r.x + in, r.y + in);
    const ImVec2 hi = V(r.x + r.width - in, r.y + r.height - in);
    list.AddRect(lo, hi, U32(edge), rounding, 0, thick + 2 * std::max(1.0f, 2 * scale));
    list.AddRect(lo, hi, U32(bright), rounding, 0, thick);
}

// Runs down the pattern names in order. Patterns that make up a complete picture return from their
// own branch; the rest fall through to a flat ground, a mark in the second colour and the glyph on
// top. The rect is already in window coordinates, so scale serves for line widths, offsets and
// corner sizes.
void UiPainter::DrawPicture(ImDrawList& list, const Texture* t, Colour tint, const Rect& r,
                            float scale) {
    const Colour white{1, 1, 1, 1};
    const Colour c0 = Pick(t, 0, white, tint);
    // "plain" matches no branch below, so a missing texture ends as the flat ground, as does a
    // pattern name that none of the branches knows.
    const std::string_view pattern = t != nullptr ? std::string_view(t->pattern) : "plain";
    const std::string_view glyph = t != nullptr ? std::string_view(t->glyph) : "";
    const ImVec2 lo = V(r.x, r.y);
    const ImVec2 hi = V(r.x + r.width, r.y + r.height);
    const ImVec2 centre = V(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float radius = std::min(r.width, r.height) * 0.5f;
    const std::size_t colourCount = t != nullptr ? t->colours.size() : 0;

    // The portrait needs its three colours. With fewer it goes on to the next branch and is drawn
    // as a plain disc.
    if (pattern == "portrait" && colourCount >= 3) {
        DrawPortrait(list, centre, radius, c0, Pick(t, 1, white, tint), Pick(t, 2, white, tint));
        return;
    }
    if (pattern == "circle" || pattern == "icon" || pattern == "portrait" || pattern == "avatar") {
        // A soft drop shadow under the disc lifts it off the 3-D view.
        list.AddCircleFilled(V(centre.x, centre.y + radius * 0.06f), radius * 1.02f,
                             U32({0, 0, 0, 0.22f * c0.a}));
        list.AddCircleFilled(centre, radius, U32(c0));
        // A lighter top half gives the disc some body.
        list.AddCircleFilled(
            V(centre.x, centre.y - radius * 0.08f), radius * 0.86f,
            U32({std::min(1.0f, c0.r * 1.08f + 0.04f), std::min(1.0f, c0.g * 1.08f + 0.04f),
                 std::min(1.0f, c0.b * 1.08f + 0.04f), c0.a * 0.55f}));
        // The rim is drawn only when the texture has a second colour of its own; no fallback rim
        // is made up.
        if (colourCount > 1) {
            list.AddCircle(centre, radius - std::max(1.0f, radius * 0.03f),
                           U32(Pick(t, 1, white, tint)), 0, std::max(1.5f, radius * 0.06f));
        }
        if (!glyph.empty()) {
            // Icons on buttons sit above the label, which takes the lower part of the disc.
            const bool isButton = pattern == "circle";
            const float box = radius * (isButton ? 0.9f : 1.1f);
            const float cy = isButton ? r.y + r.height * 0.42f : centre.y;
            // White on a pale disc would vanish: there the mark takes the edge's colour.
            const bool pale = 0.2126f * c0.r + 0.7152f * c0.g + 0.0722f * c0.b > 0.9f;
            // The weighted sum judges the colour after tinting. Pure yellow (1, 1, 0) comes to
            // 0.2126 + 0.7152 = 0.9278 and counts as pale. Without a second colour to borrow, the
            // mark stays white, at the tint's alpha.
            const Colour mark = pale && colourCount > 1 ? Pick(t, 1, white, tint)
                                                        : Mul(white, Colour{1, 1, 1, tint.a});
            DrawGlyph(list, glyph, {centre.x - box * 0.5f, cy - box * 0.5f, box, box}, mark,
                      Darker(c0, 0.55f));
        }
        return;
    }
    if (pattern == "glyph") {
        // A drawing on its own, no backing: its face in the first colour, edged in the second.
        DrawGlyph(list, glyph, r, c0, Pick(t, 1, {0, 0, 0, c0.a}, tint));
        return;
    }
    if (pattern == "focus") {
        DrawFocus(list, t, tint, r, scale);
        return;
    }
    if (pattern == "ring") {
        // The ring is a solid disc with two circles on it, not a hollow band: a rim near the edge
        // and a fainter one at 0.55 of the radius, with half the rim's alpha.
        list.AddCircleFilled(centre, radius, U32(c0));
        const Colour rim = Pick(t, 1, {0, 0, 0, 0.25f}, tint);
        list.AddCircle(centre, radius - std::max(1.0f, radius * 0.04f), U32(rim), 0,
                       std::max(2.0f, radius * 0.07f));
        list.AddCircle(centre, radius * 0.55f, U32({rim.r, rim.g, rim.b, rim.a * 0.5f}), 0,
                       std::max(1.0f, radius * 0.03f));
        return;
    }
    if (pattern == "stadium") {
        DrawStadium(list, t, tint, r);
        return;
    }
    if (pattern == "panel" || pattern == "pill" || pattern == "banner") {
        // The panel's rounding is capped so large panels don't get balloon corners: at scale 1 the
        // measure stops at 48, giving at most 10.56. A pill 40 high gets 20 and a banner 100 high
        // gets 18.
        const float rounding = pattern == "pill" ? std::min(r.width, r.height) * 0.5f
                               : pattern == "banner"
                                   ? std::min(r.width, r.height) * 0.18f
                                   : std::min({r.width, r.height, 24 * scale * 2}) * 0.22f;
        // The banner's shadow must come before its body, which then covers all but the strip
        // showing at the right and the bottom.
        if (pattern == "banner") {
            list.AddRectFilled(V(lo.x + 6 * scale, lo.y + 10 * scale),
                               V(hi.x + 6 * scale, hi.y + 10 * scale), U32({0, 0, 0, 0.35f * c0.a}),
                               rounding);
        }
        list.AddRectFilled(lo, hi, U32(c0), rounding);
        if (pattern == "pill" || pattern == "banner") {
            // Upper gloss.
            list.AddRectFilled(V(lo.x + r.height * 0.08f, lo.y + r.height * 0.06f),
                               V(hi.x - r.height * 0.08f, lo.y + r.height * 0.45f),
                               U32({1, 1, 1, 0.18f * c0.a}), rounding * 0.8f);
        }
        if (colourCount > 1) {
            const float thick =
                pattern == "banner" ? std::max(3.0f, r.height * 0.035f) : std::max(1.0f, 2 * scale);
            const float in = thick * 0.5f;
            list.AddRect(V(lo.x + in, lo.y + in), V(hi.x - in, hi.y - in),
                         U32(Pick(t, 1, white, tint)), std::max(0.0f, rounding - in), 0, thick);
        }
        if (pattern == "banner" && !glyph.empty()) {
            // In a banner the glyph is a word written out in full, not a drawing. Its size is
            // limited by height and by length: in a 400 by 100 banner four letters get min(55,
            // 160) = 55, while twenty get 640 / 20 = 32. The length counts bytes, and the floor of
            // 3 stops short words from growing without limit.
            float size =
                std::min(r.height * 0.55f, r.width * 1.6f / std::max<float>(3, glyph.size()));
            ImFont* font = FontFor(size, true);
            ImVec2 ts =
                font->CalcTextSizeA(size, FLT_MAX, 0, glyph.data(), glyph.data() + glyph.size());
            // Long words keep a margin inside the banner's rounded ends.
            const float room = r.width * 0.78f;
            // The first size is an estimate from the letter count; this corrects it by the
            // measured width. With room for 312 and a word measuring 390 at size 50, the size
            // becomes 40. The font is chosen and the text measured again, so the centring below
            // uses the final width.
            if (ts.x > room) {
                size *= room / ts.x;
                font = FontFor(size, true);
                ts = font->CalcTextSizeA(size, FLT_MAX, 0, glyph.data(),
                                         glyph.data() + glyph.size());
            }
            const ImVec2 at =
                V(std::round(centre.x - ts.x * 0.5f), std::round(centre.y - ts.y * 0.5f));
            const Colour edge = Pick(t, 1, {0, 0, 0, 1}, tint);
            const float o = std::max(2.0f, size * 0.05f);
            // Sixteen copies on a circle, 22.5 degrees apart, merge into an even outline; the
            // white word then goes over them.
            for (int k = 0; k < 16; ++k) {
                const float a = static_cast<float>(k) * kTurnHalf / 8.0f;
                list.AddText(font, size, V(at.x + std::cos(a) * o, at.y + std::sin(a) * o),
                             U32(edge), glyph.data(), glyph.data() + glyph.size());
            }
            list.AddText(font, size, at, U32({1, 1, 1, tint.a}), glyph.data(),
                         glyph.data() + glyph.size());
        }
        return;
    }
    // "horizontal" stacks bands from top to bottom and "vertical" sets them side by side. Without
    // colours there would be no bands and a division by zero, so that case drops through to the
    // flat ground.
    if ((pattern == "horizontal" || pattern == "vertical") && colourCount > 0) {
        const bool stacked = pattern == "horizontal";
        const float n = static_cast<float>(colourCount);
        for (std::size_t i = 0; i < colourCount; ++i) {
            // A band's end and the next band's start come from the same fraction, so no seam opens
            // between them: three bands over a height of 90 meet at 30 and 60.
            const float a = static_cast<float>(i) / n;
            const float b = static_cast<float>(i + 1) / n;
            const ImVec2 p0 = stacked ? V(lo.x, r.y + r.height * a) : V(r.x + r.width * a, lo.y);
            const ImVec2 p1 = stacked ? V(hi.x, r.y + r.height * b) : V(r.x + r.width * b, hi.y);
            list.AddRectFilled(p0, p1, U32(Pick(t, i, white, tint)));
        }
        list.AddRect(lo, hi, U32({0, 0, 0, 0.35f * tint.a}), 0, 0, std::max(1.0f, scale * 1.5f));
        return;
    }
    if (pattern == "canton" || pattern == "shield") {
        DrawEmblemFlag(list, t, tint, r, scale, pattern == "canton");
        return;
    }
    const Colour c1 = Pick(t, 1, Darker(c0, 0.6f), tint);
    // The ground for the patterns below. They add their marks in the second colour, and the glyph,
    // if there is one, goes over both.
    list.AddRectFilled(lo, hi, U32(c0));
    if (pattern == "disc") {
        list.AddCircleFilled(centre, radius * 0.6f, U32(c1));
    } else if (pattern == "cross") {
        const float bar = std::min(r.width, r.height) * 0.2f;
        const float cx = r.x + r.width * 0.36f;  // a cross set towards the hoist
        list.AddRectFilled(V(cx - bar * 0.5f, lo.y), V(cx + bar * 0.5f, hi.y), U32(c1));
        list.AddRectFilled(V(lo.x, centre.y - bar * 0.5f), V(hi.x, centre.y + bar * 0.5f), U32(c1));
    } else if (pattern == "diamond") {
        const ImVec2 top = V(centre.x, lo.y + r.height * 0.1f);
        const ImVec2 right = V(hi.x - r.width * 0.08f, centre.y);
        const ImVec2 bottom = V(centre.x, hi.y - r.height * 0.1f);
        const ImVec2 left = V(lo.x + r.width * 0.08f, centre.y);
        list.AddQuadFilled(top, right, bottom, left, U32(c1));
        if (colourCount > 2) {
            list.AddCircleFilled(centre, radius * 0.35f, U32(Pick(t, 2, white, tint)));
        }
    } else if (pattern == "stripes" || pattern == "hoops") {
        const bool across = pattern == "hoops";
        // Steps through the odd sixths: 1/6 to 2/6, 3/6 to 4/6 and 5/6 to the far edge. The ground
        // shows in between, so the two colours alternate in six equal bands.
        for (int i = 1; i < 6; i += 2) {
            const float a = static_cast<float>(i) / 6.0f;
            const float b = static_cast<float>(i + 1) / 6.0f;
            if (across) {
                list.AddRectFilled(V(lo.x, r.y + r.height * a), V(hi.x, r.y + r.height * b),
                                   U32(c1));
            } else {
                list.AddRectFilled(V(r.x + r.width * a, lo.y), V(r.x + r.width * b, hi.y), U32(c1));
            }
        }
    } else if (pattern == "checks") {
        // Cells are square, a quarter of the shorter side: a 200 by 100 rect gets cells of 25, 8
        // across and 4 down. The loops advance by this size, so they depend on a rect that has
        // both width and height.
        const float cell = std::min(r.width, r.height) / 4.0f;
        for (int y = 0; r.y + cell * static_cast<float>(y) < hi.y; ++y) {
            // Odd rows start one cell further along, which gives the chequered offset. Cells in
            // the last column or row are cut at the rect's far side by the min below.
            for (int x = (y % 2); r.x + cell * static_cast<float>(x) < hi.x; x += 2) {
                list.AddRectFilled(
                    V(r.x + cell * static_cast<float>(x), r.y + cell * static_cast<float>(y)),
                    V(std::min(hi.x, r.x + cell * static_cast<float>(x + 1)),
                      std::min(hi.y, r.y + cell * static_cast<float>(y + 1))),
                    U32(c1));
            }
        }
    } else if (pattern == "sash") {
        const float w = std::min(r.width, r.height) * 0.22f;
        // A band from the bottom left corner to the top right one. In a 100 by 100 rect w is 22
        // and the corners are (0, 78), (78, 0), (100, 22) and (22, 100).
        list.AddQuadFilled(V(lo.x, hi.y - w), V(hi.x - w, lo.y), V(hi.x, lo.y + w),
                           V(lo.x + w, hi.y), U32(c1));
    }
    if (!glyph.empty()) {
        DrawGlyph(list, glyph, r, {1, 1, 1, tint.a}, Darker(c0, 0.5f));
    }
}

// Two flags the plain bands cannot tell apart from others. "canton": thirteen stripes of
// colours 0 and 1 with a colour 2 field of dots at the hoist's top. "shield": three bands of
// colours 0..2 with a shield of colour 0 and 1 checks in the middle.
void UiPainter::DrawEmblemFlag(ImDrawList& list, const Texture* t, Colour tint, const Rect& r,
                               float scale, bool canton) {
    const Colour white{1, 1, 1, 1};
    const Colour c0 = Pick(t, 0, white, tint);
    const Colour c1 = Pick(t, 1, white, tint);
    const Colour c2 = Pick(t, 2, c0, tint);
    // Takes corners as fractions of the flag, so the layout below holds for a flag of any size.
    const auto box = [&](float x0, float y0, float x1, float y1, Colour c) {
        list.AddRectFilled(V(r.x + r.width * x0, r.y + r.height * y0),
                           V(r.x + r.width * x1, r.y + r.height * y1), U32(c));
    };
    if (canton) {
        for (int i = 0; i < 13; ++i) {
            // Even stripes take the first colour, so it has seven of the thirteen and lies at both
            // the top and the bottom edge.
            box(0, i / 13.0f, 1, (i + 1) / 13.0f, i % 2 == 0 ? c0 : c1);
        }
        // Painted over the stripes: 0.4 of the width, and exactly seven stripes deep so its lower
        // edge meets a stripe's edge.
        box(0, 0, 0.4f, 7 / 13.0f, c2);
        const float dot = std::max(0.6f, std::min(r.width, r.height) * 0.018f);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Six by five dots. The last column is at 0.035 + 0.066 * 5 = 0.365 and the last
                // row at 0.46, both inside the field, which ends at 0.4 and 7/13 (about 0.54).
                list.AddCircleFilled(
                    V(r.x + r.width * (0.035f + 0.066f * x), r.y + r.height * (0.06f + 0.1f * y)),
                    dot, U32(c1));
            }
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            box(0, i / 3.0f, 1, (i + 1) / 3.0f, Pick(t, static_cast<std::size_t>(i), white, tint));
        }
        constexpr int kCells = 5;
        // The checked field spans 0.35 to 0.65 of the width and 0.2 to 0.72 of the height, in five
        // by five cells of 0.06 by 0.104. The outline drawn after it repeats those limits, so
        // changes here must be carried over there.
        const float cellW = 0.3f / kCells, cellH = 0.52f / kCells;
        for (int y = 0; y < kCells; ++y) {
            for (int x = 0; x < kCells; ++x) {
                const float x0 = 0.35f + cellW * x, y0 = 0.2f + cellH * y;
                box(x0, y0, x0 + cellW, y0 + cellH, (x + y) % 2 == 0 ? c0 : c1);
            }
        }
        list.AddRect(V(r.x + r.width * 0.35f, r.y + r.height * 0.2f),
                     V(r.x + r.width * 0.65f, r.y + r.height * 0.72f), U32(c0), 0, 0,
                     std::max(1.0f, scale * 2));
    }
    list.AddRect(V(r.x, r.y), V(r.x + r.width, r.y + r.height), U32({0, 0, 0, 0.35f * tint.a}), 0,
                 0, std::max(1.0f, scale * 1.5f));
}

// A floodlit stadium seen from the stands: the far stand with its crowd under two light banks,
// and the pitch running towards the viewer in its mown bands with its lines. Colours: grass,
// second grass, stand, sky. The glyph sets the hour: "day" (a sun, lamps off), "evening" (a
// low sun going down behind the stand, lamps on), "night" (stars, lamps on); none: lamps on.
void UiPainter::DrawStadium(ImDrawList& list, const Texture* t, Colour tint, const Rect& r) {
    // Each colour has its own fallback, so a texture that names none of them still gives a
    // complete scene. The second grass falls back to a shade of the first.
    const Colour grass = Pick(t, 0, {0.12f, 0.42f, 0.2f, 1}, tint);
    const Colour grass2 = Pick(t, 1, Darker(grass, 0.85f), tint);
    const Colour stand = Pick(t, 2, {0.08f, 0.1f, 0.16f, 1}, tint);
    const Colour sky = Pick(t, 3, {0.04f, 0.07f, 0.14f, 1}, tint);
    const float x0 = r.x, x1 = r.x + r.width, w = r.width, h = r.height;
    // The near end of the pitch is drawn wider than the picture: keep it inside.
    list.PushClipRect(V(x0, r.y), V(x1, r.y + h), true);
    // Sky takes the top 16 percent, the stand the next 26 and the pitch the remaining 58. The
    // crowd, boards, masts and pitch are all placed from these two lines.
    const float roof = r.y + h * 0.16f;     // the stand's roof line
    const float horizon = r.y + h * 0.42f;  // where the far touchline meets the stand
    list.AddRectFilledMultiColor(V(x0, r.y), V(x1, roof), U32(sky), U32(sky), U32(stand),
                                 U32(stand));
    const std::string_view hour = t != nullptr ? std::string_view(t->glyph) : "";
    // The sun and the floodlights are sized and placed by the height the picture would have
    // at 16:9, so on a tall screen they stay up in the corners, clear of a title, rather than
    // growing with the height.
    const float s = std::min(h, w * 9.0f / 16.0f);
    if (hour == "day") {
        // With a picture 900 wide and 1600 high, s is 900 * 9 / 16 = 506.25, so the sun sits about
        // 38 below the top; measured by the full height it would be 120.
        const ImVec2 sun = V(x0 + w * 0.8f, r.y + s * 0.075f);
        // Faint discs stacked on one centre make the glow: the middle lies under six of them and
        // the outermost band under one, so it fades outwards. The evening sun and the floodlights
        // are built the same way.
        for (int ring = 6; ring >= 1; --ring) {
            list.AddCircleFilled(sun, s * 0.018f * static_cast<float>(ring),
                                 U32({1, 0.98f, 0.8f, 0.05f * tint.a}));
        }
        list.AddCircleFilled(sun, s * 0.035f, U32({1, 0.97f, 0.78f, tint.a}));
    } else if (hour == "evening") {
        // The sun's centre lies on the roof line. The stand is drawn later and hides the lower
        // half, so that order is what makes it set behind the stand.
        const ImVec2 sun = V(x0 + w * 0.3f, roof);
        for (int ring = 8; ring >= 1; --ring) {
            list.AddCircleFilled(sun, s * 0.025f * static_cast<float>(ring),
                                 U32({1, 0.55f, 0.2f, 0.05f * tint.a}));
        }
        list.AddCircleFilled(sun, s * 0.06f, U32({1, 0.72f, 0.35f, tint.a}));
    } else if (hour == "night") {
        // The stars come from a running hash that starts at the same constant on each call, so
        // they keep their places from frame to frame. Unsigned overflow wraps, which the mixing
        // relies on; the two coordinates read different bits of the result.
        unsigned star = 2166136261u;
        for (int i = 0; i < 40; ++i) {
            star = (star ^ static_cast<unsigned>(i * 97)) * 16777619u;
            const float sx = x0 + w * static_cast<float>(star % 1000) / 1000.0f;
            const float sy = r.y + (roof - r.y) * static_cast<float>((star >> 10) % 1000) / 1000.0f;
            list.AddCircleFilled(V(sx, sy), std::max(1.0f, h * 0.004f),
                                 U32({1, 1, 1, 0.8f * tint.a}));
        }
    }
    list.AddRectFilled(V(x0, roof), V(x1, horizon), U32(stand));
    // The crowd: rows of small figures in shirt colours, fixed by position so they stay put.
    const Colour shirts[] = {{0.85f, 0.2f, 0.2f, 1},  {0.95f, 0.85f, 0.3f, 1},
                             {0.9f, 0.9f, 0.92f, 1},  {0.2f, 0.45f, 0.9f, 1},
                             {0.95f, 0.55f, 0.2f, 1}, {0.35f, 0.75f, 0.4f, 1}};
    // About 96 figures across a wide picture: a width of 1920 gives cells of 20. The floor of 4
    // limits the number drawn in a small one, where a width of 240 gets 60 columns instead of 96.
    const float cell = std::max(4.0f, w / 96.0f);
    unsigned seed = 2166136261u;
    for (float y = roof + cell * 0.6f; y < horizon - cell * 0.8f; y += cell * 0.9f) {
        for (float x = x0 + cell * 0.3f; x < x1; x += cell) {
            // Mixes the position into the previous figure's hash. The update comes before the
            // empty seat test, so skipped seats still advance the chain. The result depends on
            // where the picture lies: moving or resizing it reshuffles the crowd.
            seed = (seed ^ static_cast<unsigned>(x * 7 + y * 13)) * 16777619u;
            if (seed % 7 == 0) {
                continue;  // an empty seat
            }
            Colour c = shirts[seed % 6];
            // Brightness rises from about 0.3 under the roof towards 0.55 at the pitch, so the
            // back rows sink into the dark. The figure's alpha is taken from the tint alone.
            const float shade = 0.3f + 0.25f * (y - roof) / (horizon - roof);
            c = {c.r * shade, c.g * shade, c.b * shade, tint.a};
            // A sideways shift of 0 to 4 steps of 0.06 of a cell breaks up the columns. With the
            // figure's width that is at most 0.24 + 0.55 = 0.79 of a cell, so neighbours don't
            // touch.
            const float jitter = static_cast<float>((seed >> 8) % 5) * cell * 0.06f;
            list.AddRectFilled(V(x + jitter, y), V(x + jitter + cell * 0.55f, y + cell * 0.6f),
                               U32(c));
        }
    }
    // Advertising boards along the far touchline.
    const float boards = h * 0.035f;
    // The corner colours run clockwise from the upper left, so blue is at both left corners and
    // red at both right ones, blending across.
    list.AddRectFilledMultiColor(
        V(x0, horizon - boards), V(x1, horizon), U32({0.1f, 0.35f, 0.75f, tint.a}),
        U32({0.75f, 0.15f, 0.2f, tint.a}), U32({0.75f, 0.15f, 0.2f, tint.a}),
        U32({0.1f, 0.35f, 0.75f, tint.a}));
    // Two banks of floodlights with their glow; off in daylight.
    for (const float fx : {0.12f, 0.88f}) {
        if (hour == "day") {
            break;
        }
        const ImVec2 c = V(x0 + w * fx, r.y + s * 0.06f);
        for (int ring = 8; ring >= 1; --ring) {
            list.AddCircleFilled(c, s * 0.02f * static_cast<float>(ring),
                                 U32({1, 0.97f, 0.85f, 0.025f * tint.a}));
        }
        // A bank is a dark frame on a mast holding two rows of lamps: a white bar alone read
        // as a button.
        const float fw = s * 0.055f, fh = s * 0.024f;
        // The mast runs from the frame's lower edge down to the top of the boards, in front of the
        // crowd already drawn.
        list.AddRectFilled(V(c.x - s * 0.004f, c.y + fh), V(c.x + s * 0.004f, horizon - boards),
                           U32({0.16f, 0.18f, 0.22f, tint.a}));
        list.AddRectFilled(V(c.x - fw, c.y - fh), V(c.x + fw, c.y + fh),
                           U32({0.2f, 0.22f, 0.26f, tint.a}), s * 0.004f);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 5; ++col) {
                // The five lamps are centred from -0.8 to 0.8 of fw, in steps of 0.4, and the two
                // rows lie half of fh above and below the middle.
                const ImVec2 lamp = V(c.x - fw + fw * 0.2f + fw * 0.4f * static_cast<float>(col),
                                      c.y - fh * 0.5f + fh * static_cast<float>(row));
                list.AddCircleFilled(lamp, fh * 0.36f, U32({1, 0.98f, 0.9f, tint.a}), 12);
            }
        }
    }
    // The pitch: depth d runs 0 (far touchline) to 1 (the bottom of the screen); the near end
    // is wider than the screen, as it would be from a seat high in the stand.
    const auto yAt = [&](float d) { return horizon + (r.y + h - horizon) * d; };
    // Already 0.52 of the width at the far side and 1.02 at the near one, against 0.5 for half the
    // picture. The sloping sides thus fall outside, where the clip cuts them, and no gap shows
    // beside the grass.
    const auto halfWidthAt = [&](float d) { return w * (0.52f + 0.5f * d); };
    const float cx = x0 + w * 0.5f;
    const int bands = 9;
    for (int i = 0; i < bands; ++i) {
        // Bands grow towards the viewer.
        const float d0 = std::pow(static_cast<float>(i) / bands, 1.35f);
        // The power makes far bands thin: the first covers depths 0 to about 0.05 and the last
        // about 0.85 to 1. This is the same value as the next band's d0, so the bands join without
        // a gap.
        const float d1 = std::pow(static_cast<float>(i + 1) / bands, 1.35f);
        const Colour c = i % 2 == 0 ? grass : grass2;
        list.AddQuadFilled(V(cx - halfWidthAt(d0), yAt(d0)), V(cx + halfWidthAt(d0), yAt(d0)),
                           V(cx + halfWidthAt(d1), yAt(d1)), V(cx - halfWidthAt(d1), yAt(d1)),
                           U32(c));
    }
    const ImU32 line = U32({1, 1, 1, 0.8f * tint.a});
    const float thick = std::max(1.5f, h * 0.004f);
    const float touch = 0.03f;  // the far touchline, just short of the boards
    // Shortened so both ends show: the half width here is 0.535 * 0.92 = 0.49 of the picture's
    // width, just inside its edge.
    list.AddLine(V(cx - halfWidthAt(touch) * 0.92f, yAt(touch)),
                 V(cx + halfWidthAt(touch) * 0.92f, yAt(touch)), line, thick);
    list.AddLine(V(cx, yAt(touch)), V(cx, r.y + h), line, thick * 1.4f);  // halfway line
    // The centre circle, flattened by the view.
    const float circleDepth = 0.45f;
    // The height is taken from depths 0.25 and 0.65 on the pitch, so it follows the view. In a
    // 1600 by 900 picture the pitch is 522 high, giving rx 208 and ry 104.4.
    const float rx = w * 0.13f, ry = (yAt(circleDepth + 0.2f) - yAt(circleDepth - 0.2f)) * 0.5f;
    const ImVec2 centreSpot = V(cx, yAt(circleDepth));
    constexpr int kSegments = 48;
    ImVec2 points[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        points[i] = V(centreSpot.x + std::cos(a) * rx, centreSpot.y + std::sin(a) * ry);
    }
    list.AddPolyline(points, kSegments, line, ImDrawFlags_Closed, thick * 1.2f);
    list.AddCircleFilled(centreSpot, thick * 2.2f, line);
    // Light falls off towards the near end.
    list.AddRectFilledMultiColor(V(x0, horizon), V(x1, r.y + h), U32({0, 0, 0, 0}),
                                 U32({0, 0, 0, 0}), U32({0, 0, 0, 0.3f * tint.a}),
                                 U32({0, 0, 0, 0.3f * tint.a}));
    list.PopClipRect();
}

// Draws a named mark in the largest square centred in the box. Many drawings use u, a tenth of
// that square, as their unit, so coordinates run from about -5 to 5 with y pointing down. The
// colour paints the shape and the shade its edges and details; a name without a drawing becomes
// its first letter.
void UiPainter::DrawGlyph(ImDrawList& list, std::string_view g, Rect box, Colour colour,
                          Colour shade) {
    const float s = std::min(box.width, box.height);
    const ImVec2 c = V(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
    const ImU32 col = U32(colour);
    const ImU32 dark = U32(shade);
    // The basic stroke, which many marks scale further. A square of 64 gives 5.76, and the floor
    // of 1.5 keeps small icons legible.
    const float line = std::max(1.5f, s * 0.09f);
    if (g == "ball") {
        const float rad = s * 0.4f;
        list.AddCircleFilled(c, rad, col);
        // A pentagon in the middle and five short seams: reads as a ball at any size.
        ImVec2 pent[5];
        for (int i = 0; i < 5; ++i) {
            // Starts at the top, a quarter turn back from the right-hand direction, and goes round
            // in steps of 72 degrees. Each corner of the pentagon also sends its seam out to the
            // ball's edge.
            const float a = -kTurnHalf / 2 + static_cast<float>(i) * 2 * kTurnHalf / 5;
            pent[i] = V(c.x + std::cos(a) * rad * 0.38f, c.y + std::sin(a) * rad * 0.38f);
            list.AddLine(pent[i], V(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad), dark,
                         line * 0.5f);
        }
        list.AddConvexPolyFilled(pent, 5, dark);
        list.AddCircle(c, rad, dark, 0, line * 0.5f);
    } else if (g == "slide") {
        // A boot sliding along a ground line, with speed marks behind it.
        const float u = s / 10.0f;
        list.AddRectFilled(V(c.x - 2.5f * u, c.y - 3.5f * u), V(c.x - 0.5f * u, c.y + 1.5f * u),
                           col, u * 0.5f);
        list.AddRectFilled(V(c.x - 2.5f * u, c.y + 0.0f * u), V(c.x + 3.5f * u, c.y + 2.0f * u),
                           col, u);
        list.AddLine(V(c.x - 4.5f * u, c.y + 3.2f * u), V(c.x + 4.5f * u, c.y + 3.2f * u), col,
                     line * 0.7f);
        for (int i = 0; i < 3; ++i) {
            const float y = c.y - 2.5f * u + static_cast<float>(i) * 1.6f * u;
            list.AddLine(V(c.x - 4.8f * u, y), V(c.x - 3.3f * u, y), col, line * 0.5f);
        }
    } else if (g == "pause") {
        const float w = s * 0.14f;
        const float h = s * 0.5f;
        // The bars run from 0.6 to 1.6 bar widths either side of the middle, which leaves a gap of
        // 1.2 widths between them.
        list.AddRectFilled(V(c.x - w * 1.6f, c.y - h * 0.5f), V(c.x - w * 0.6f, c.y + h * 0.5f),
                           col, w * 0.3f);
        list.AddRectFilled(V(c.x + w * 0.6f, c.y - h * 0.5f), V(c.x + w * 1.6f, c.y + h * 0.5f),
                           col, w * 0.3f);
    } else if (g == "ice" || g == "snowflake") {
        const float rad = s * 0.42f;
        // Six spokes, 60 degrees apart. The snowflake gets a pair of twigs on each, starting at
        // 0.6 of the length and turned 0.6 radians to either side; the ice mark gets a round hub
        // instead.
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * kTurnHalf / 3;
            const ImVec2 tip = V(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad);
            list.AddLine(c, tip, col, line * 0.6f);
            if (g == "snowflake") {
                const ImVec2 mid =
                    V(c.x + std::cos(a) * rad * 0.6f, c.y + std::sin(a) * rad * 0.6f);
                for (float d : {-0.6f, 0.6f}) {
                    list.AddLine(mid,
                                 V(mid.x + std::cos(a + d) * rad * 0.3f,
                                   mid.y + std::sin(a + d) * rad * 0.3f),
                                 col, line * 0.45f);
                }
            }
        }
        if (g == "ice") {
            list.AddCircleFilled(c, rad * 0.25f, col);
        }
    } else if (g == "bolt") {
        const float u = s / 10.0f;
        // The zigzag is not convex, so it is made of two triangles. The lower is the upper turned
        // half a turn about the centre, and they overlap between -0.8u and 0.8u, which joins them.
        const ImVec2 upper[] = {V(c.x + 1.5f * u, c.y - 4.5f * u),
                                V(c.x - 2.5f * u, c.y + 0.8f * u),
                                V(c.x + 0.3f * u, c.y + 0.8f * u)};
        const ImVec2 lower[] = {V(c.x - 0.3f * u, c.y - 0.8f * u),
                                V(c.x + 2.5f * u, c.y - 0.8f * u),
                                V(c.x - 1.5f * u, c.y + 4.5f * u)};
        list.AddTriangleFilled(upper[0], upper[1], upper[2], col);
        list.AddTriangleFilled(lower[0], lower[1], lower[2], col);
    } else if (g == "star") {
        ImVec2 p[10];
        for (int i = 0; i < 10; ++i) {
            const float a = -kTurnHalf / 2 + static_cast<float>(i) * kTurnHalf / 5;
            const float rad = s * (i % 2 == 0 ? 0.42f : 0.18f);
            p[i] = V(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad);
        }
        // A star is not convex either, so it is filled as triangles from the centre, two for each
        // tip at an even index. Adding 9 modulo 10 steps back by one without going below zero: tip
        // 0 pairs with points 1 and 9.
        for (int i = 0; i < 10; i += 2) {
            list.AddTriangleFilled(c, p[i], p[(i + 1) % 10], col);
            list.AddTriangleFilled(c, p[(i + 9) % 10], p[i], col);
        }
    } else if (g == "gear") {
        // A cog: eight square teeth round a wheel with a hole, the settings everyone knows.
        const float body = s * 0.27f, tip = s * 0.42f, half = s * 0.07f;
        list.AddCircleFilled(c, body, col, 32);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kTurnHalf / 4;
            // d points out along the tooth and n lies across it, so the helper below turns tooth
            // coordinates into window ones. The teeth start at 0.8 of the wheel's radius, inside
            // it, to leave no gap at the root.
            const ImVec2 d = V(std::cos(a), std::sin(a)), n = V(-d.y, d.x);
            const auto at = [&](float along, float across) {
                return V(c.x + d.x * along + n.x * across, c.y + d.y * along + n.y * across);
            };
            list.AddQuadFilled(at(body * 0.8f, -half), at(tip, -half * 0.8f), at(tip, half * 0.8f),
                               at(body * 0.8f, half), col);
        }
        // The hole is not cut out but painted in the shade colour, so what lies behind the cog
        // does not show through.
        list.AddCircleFilled(c, s * 0.11f, dark, 24);
    } else if (g == "clock") {
        list.AddCircle(c, s * 0.38f, col, 0, line * 0.6f);
        list.AddLine(c, V(c.x, c.y - s * 0.26f), col, line * 0.6f);
        list.AddLine(c, V(c.x + s * 0.18f, c.y), col, line * 0.6f);
    } else if (g == "shield") {
        const float u = s / 10.0f;
        list.AddQuadFilled(V(c.x - 3.5f * u, c.y - 3.8f * u), V(c.x + 3.5f * u, c.y - 3.8f * u),
                           V(c.x + 3.0f * u, c.y + 0.5f * u), V(c.x - 3.0f * u, c.y + 0.5f * u),
                           col);
        list.AddTriangleFilled(V(c.x - 3.0f * u, c.y + 0.5f * u), V(c.x + 3.0f * u, c.y + 0.5f * u),
                               V(c.x, c.y + 4.3f * u), col);
    } else if (g == "crown") {
        // A band with three points, a ball on each.
        const float u = s / 10.0f;
        list.AddRectFilled(V(c.x - 3.6f * u, c.y + 1.0f * u), V(c.x + 3.6f * u, c.y + 3.0f * u),
                           col);
        for (int i = -1; i <= 1; ++i) {
            const float x = c.x + 3.0f * u * static_cast<float>(i);
            // The middle point is one unit taller. The triangles' bases lie 0.2 units below the
            // top of the band, so the points and the band join.
            const float top = c.y - (i == 0 ? 3.6f : 2.6f) * u;
            list.AddTriangleFilled(V(x - 1.9f * u, c.y + 1.2f * u), V(x + 1.9f * u, c.y + 1.2f * u),
                                   V(x, top), col);
            list.AddCircleFilled(V(x, top - 0.4f * u), 0.75f * u, col);
        }
    } else if (g == "ghost") {
        // A round head over a body with a wavy hem, and two eyes.
        const float u = s / 10.0f;
        list.AddCircleFilled(V(c.x, c.y - 0.8f * u), 3.2f * u, col, 32);
        list.AddRectFilled(V(c.x - 3.2f * u, c.y - 0.8f * u), V(c.x + 3.2f * u, c.y + 2.8f * u),
                           col);
        // Three circles of radius 1.07u at -2.13u, 0 and 2.13u span the body's full width of 6.4u
        // and give the hem its waves.
        for (int i = 0; i < 3; ++i) {
            const float x = c.x - 2.13f * u + 2.13f * u * static_cast<float>(i);
            list.AddCircleFilled(V(x, c.y + 2.8f * u), 1.07f * u, col, 16);
        }
        list.AddCircleFilled(V(c.x - 1.2f * u, c.y - 1.2f * u), 0.6f * u, dark, 12);
        list.AddCircleFilled(V(c.x + 1.2f * u, c.y - 1.2f * u), 0.6f * u, dark, 12);
    } else if (g == "magnet") {
        // A horseshoe magnet, poles up, the pole tips set off by a dark band.
        const float u = s / 10.0f;
        const float bend = 2.4f * u;  // radius of the bend's centre line
        const float thick = 2.0f * u;
        const ImVec2 bendCentre = V(c.x, c.y + 0.6f * u);
        // With y pointing down, the angles 0 to pi trace the lower half of the circle, so the
        // horseshoe opens upwards. The legs reach 0.1u below the bend's centre to overlap the
        // arc's ends.
        list.PathArcTo(bendCentre, bend, 0, kTurnHalf, 24);
        list.PathStroke(col, 0, thick);
        for (float side : {-1.0f, 1.0f}) {
            const float x = c.x + side * bend;
            list.AddRectFilled(V(x - thick * 0.5f, c.y - 3.9f * u),
                               V(x + thick * 0.5f, bendCentre.y + 0.1f * u), col);
            list.AddLine(V(x - thick * 0.5f, c.y - 2.1f * u), V(x + thick * 0.5f, c.y - 2.1f * u),
                         dark, std::max(1.0f, 0.55f * u));
        }
    } else if (g == "bomb") {
        // A round bomb with its cap, a curled fuse and a spark at the end.
        const float u = s / 10.0f;
        const ImVec2 body = V(c.x - 0.6f * u, c.y + 1.0f * u);
        list.AddCircleFilled(body, 3.2f * u, col, 32);
        const float d = 0.7071f;
        // The cap sits at 45 degrees up and to the right, 3.0u from the ball's centre and so just
        // inside its radius of 3.2u. The helper then measures along that direction and across it.
        const ImVec2 capBase = V(body.x + 3.0f * u * d, body.y - 3.0f * u * d);
        const ImVec2 along = V(d, -d), across = V(d, d);
        const auto at = [&](float a, float b) {
            return V(capBase.x + along.x * a * u + across.x * b * u,
                     capBase.y + along.y * a * u + across.y * b * u);
        };
        list.AddQuadFilled(at(-0.6f, -1.1f), at(-0.6f, 1.1f), at(1.0f, 1.1f), at(1.0f, -1.1f), col);
        list.AddBezierCubic(at(1.0f, 0), at(2.2f, -0.4f), V(c.x + 3.6f * u, c.y - 4.6f * u),
                            V(c.x + 3.2f * u, c.y - 3.6f * u), col, std::max(1.0f, 0.6f * u), 12);
        const ImVec2 spark = V(c.x + 3.6f * u, c.y - 4.0f * u);
        // Each line passes through the spark's centre, so four of them, 45 degrees apart, give
        // eight rays.
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * kTurnHalf / 4;
            list.AddLine(V(spark.x - std::cos(a) * 1.1f * u, spark.y - std::sin(a) * 1.1f * u),
                         V(spark.x + std::cos(a) * 1.1f * u, spark.y + std::sin(a) * 1.1f * u), col,
                         std::max(1.0f, 0.45f * u));
        }
        // A shine on the upper left gives the ball its roundness.
        list.PathArcTo(body, 2.2f * u, kTurnHalf * 1.05f, kTurnHalf * 1.4f, 10);
        list.PathStroke(dark, 0, std::max(1.0f, 0.6f * u));
    } else if (g == "hand") {
        // A pointing hand, index finger up: the edge is the same shapes drawn fatter first.
        const float u = s / 10.0f;
        // Draws the whole hand spread outwards by grow. It runs once in the shade with a margin
        // and once in the main colour without, and what stays visible of the first pass is the
        // edge. The other marks with such a helper work the same way; a part added inside it gets
        // its edge too, provided it applies grow.
        const auto shapes = [&](float grow, ImU32 colour) {
            const auto box = [&](float x0, float y0, float x1, float y1, float round) {
                // The corner radius grows with the box, so the edge keeps its width round the
                // corners.
                list.AddRectFilled(V(c.x + x0 * u - grow, c.y + y0 * u - grow),
                                   V(c.x + x1 * u + grow, c.y + y1 * u + grow), colour,
                                   round * u + grow);
            };
            box(-1.9f, -4.9f, -0.1f, 0.8f, 0.9f);  // the index finger
            box(-2.1f, -0.6f, 3.1f, 3.9f, 1.3f);   // the palm and the folded fingers
            for (int i = 0; i < 3; ++i) {
                const float x = 0.6f + static_cast<float>(i) * 1.0f;
                list.AddCircleFilled(V(c.x + x * u, c.y - 0.6f * u), 0.75f * u + grow, colour);
            }
            const ImVec2 thumb[] = {V(c.x - 2.0f * u - grow, c.y + 0.2f * u),
                                    V(c.x - 3.9f * u - grow, c.y - 1.3f * u - grow),
                                    V(c.x - 4.3f * u - grow, c.y - 0.2f * u + grow),
                                    V(c.x - 2.0f * u - grow, c.y + 2.4f * u + grow)};
            list.AddConvexPolyFilled(thumb, 4, colour);
            box(-2.3f, 3.6f, 3.3f, 4.9f, 0.3f);  // the cuff
        };
        shapes(line * 0.6f, dark);
        shapes(0, col);
        // Paints the cuff again in the shade, over the one just drawn with the same corners, to
        // set it off from the hand.
        list.AddRectFilled(V(c.x - 2.3f * u, c.y + 3.6f * u), V(c.x + 3.3f * u, c.y + 4.9f * u),
                           dark, 0.3f * u);
    } else if (g == "home") {
        // A house: a roof over a walled body with a door, edged.
        const float u = s / 10.0f;
        const auto shapes = [&](float grow, ImU32 colour) {
            list.AddTriangleFilled(V(c.x - 4.6f * u - grow, c.y - 0.4f * u + grow * 0.5f),
                                   V(c.x, c.y - 4.6f * u - grow),
                                   V(c.x + 4.6f * u + grow, c.y - 0.4f * u + grow * 0.5f), colour);
            list.AddRectFilled(V(c.x - 3.2f * u - grow, c.y - 1.0f * u),
                               V(c.x + 3.2f * u + grow, c.y + 4.2f * u + grow), colour);
        };
        shapes(line * 0.6f, dark);
        shapes(0, col);
        list.AddRectFilled(V(c.x - 1.0f * u, c.y + 1.2f * u), V(c.x + 1.0f * u, c.y + 4.2f * u),
                           dark, 0.3f * u);
    } else if (g == "next") {
        // A play mark pointing on to what follows, edged.
        const float u = s / 10.0f;
        const auto shape = [&](float grow, ImU32 colour) {
            // The corners move out by more than grow, because a slanted side needs a longer reach
            // at its ends to show an edge of similar width.
            list.AddTriangleFilled(V(c.x - 3.0f * u - grow, c.y - 4.2f * u - grow * 1.4f),
                                   V(c.x + 4.2f * u + grow * 1.6f, c.y),
                                   V(c.x - 3.0f * u - grow, c.y + 4.2f * u + grow * 1.4f), colour);
        };
        shape(line * 0.6f, dark);
        shape(0, col);
    } else if (g == "trophy") {
        // A cup on a stem and a base, with two handles: the knockout's prize.
        const float u = s / 10.0f;
        const auto shapes = [&](float grow, ImU32 colour) {
            // The handles are outlines, so grow thickens the line instead of moving its path. They
            // are centred on the bowl's sides, and the bowl drawn after them covers most of their
            // inner halves.
            const float w = std::max(1.0f, u * 0.9f + grow);
            list.AddCircle(V(c.x - 3.3f * u, c.y - 2.2f * u), 1.5f * u, colour, 16, w);
            list.AddCircle(V(c.x + 3.3f * u, c.y - 2.2f * u), 1.5f * u, colour, 16, w);
            list.AddRectFilled(V(c.x - 3.3f * u - grow, c.y - 4.6f * u - grow),
                               V(c.x + 3.3f * u + grow, c.y - 1.6f * u), colour);
            list.AddCircleFilled(V(c.x, c.y - 1.6f * u), 3.3f * u + grow, colour, 24);
            list.AddRectFilled(V(c.x - 0.7f * u - grow, c.y + 1.0f * u),
                               V(c.x + 0.7f * u + grow, c.y + 3.2f * u), colour);
            list.AddRectFilled(V(c.x - 2.8f * u - grow, c.y + 3.0f * u - grow),
                               V(c.x + 2.8f * u + grow, c.y + 4.6f * u + grow), colour, 0.4f * u);
        };
        shapes(line * 0.6f, dark);
        shapes(0, col);
    } else if (g == "arrow") {
        // A marker arrow pointing down, edged.
        const float u = s / 10.0f;
        const auto shapes = [&](float grow, ImU32 colour) {
            list.AddRectFilled(V(c.x - 1.4f * u - grow, c.y - 4.6f * u - grow),
                               V(c.x + 1.4f * u + grow, c.y + 0.6f * u), colour, 0.4f * u);
            list.AddTriangleFilled(V(c.x - 3.8f * u - grow * 1.6f, c.y - 0.2f * u - grow * 0.8f),
                                   V(c.x + 3.8f * u + grow * 1.6f, c.y - 0.2f * u - grow * 0.8f),
                                   V(c.x, c.y + 4.6f * u + grow * 1.6f), colour);
        };
        shapes(line * 0.6f, dark);
        shapes(0, col);
    } else if (g == "tornado") {
        // A funnel of swirling bands, wide at the top, winding down to a point.
        const float u = s / 10.0f;
        const float widths[] = {8.2f, 6.6f, 5.0f, 3.6f, 2.2f, 1.0f};
        const float shifts[] = {0.0f, 0.5f, 0.9f, 0.6f, -0.1f, -0.6f};
        const float band = 1.05f * u;
        for (int i = 0; i < 6; ++i) {
            // The bands are 1.55u apart and 1.05u thick, leaving a gap of 0.5u. The widths shrink
            // and the shifts sway from row to row, which gives the twist.
            const float y = c.y - 3.9f * u + static_cast<float>(i) * 1.55f * u;
            const float half = widths[i] * 0.5f * u;
            const float x = c.x + shifts[i] * u;
            list.AddRectFilled(V(x - half, y - band * 0.5f), V(x + half, y + band * 0.5f), col,
                               band * 0.5f);
        }
    } else if (g == "blast") {
        // A jagged burst with a darker heart: an explosion at any size.
        const float u = s / 10.0f;
        const float outer[] = {4.6f, 3.6f, 4.9f, 3.8f, 4.4f, 4.8f,
                               3.5f, 4.7f, 4.0f, 4.9f, 3.7f, 4.5f};
        constexpr int kPoints = 12;
        ImVec2 p[kPoints * 2];
        for (int i = 0; i < kPoints * 2; ++i) {
            const float a = -kTurnHalf / 2 + static_cast<float>(i) * kTurnHalf / kPoints;
            // Even points take an uneven outer radius from the table and odd ones the fixed 2.3u.
            // The table is fixed, so the burst looks the same in every frame; it needs one entry
            // for each of the kPoints spikes.
            const float rad = (i % 2 == 0 ? outer[i / 2] : 2.3f) * u;
            p[i] = V(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad);
        }
        for (int i = 0; i < kPoints * 2; ++i) {
            list.AddTriangleFilled(c, p[i], p[(i + 1) % (kPoints * 2)], col);
        }
        ImVec2 q[16];
        for (int i = 0; i < 16; ++i) {
            // The extra 0.2 radians turns the heart against the burst, so their spikes don't line
            // up.
            const float a = -kTurnHalf / 2 + static_cast<float>(i) * kTurnHalf / 8 + 0.2f;
            const float rad = (i % 2 == 0 ? 2.3f : 1.3f) * u;
            q[i] = V(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad);
        }
        for (int i = 0; i < 16; ++i) {
            list.AddTriangleFilled(c, q[i], q[(i + 1) % 16], dark);
        }
    } else if (g == "fireball") {
        // A ball flying down-left with flames streaming behind it, up and to the right.
        const float u = s / 10.0f;
        const ImVec2 ball = V(c.x - 1.5f * u, c.y + 1.5f * u);
        const float rad = 2.5f * u;
        const float d = 0.7071f;
        const ImVec2 trailing = V(d, -d), across = V(d, d);
        const float lengths[] = {5.2f, 7.0f, 5.2f};
        for (int i = 0; i < 3; ++i) {
            // Each tongue starts inside the ball (which covers its base) and tapers to a tip.
            const float o = static_cast<float>(i - 1) * 0.62f * rad;
            const float w = 0.55f * rad;
            const float len = lengths[i] * u;
            const ImVec2 a = V(ball.x + across.x * (o - w), ball.y + across.y * (o - w));
            const ImVec2 b = V(ball.x + across.x * (o + w), ball.y + across.y * (o + w));
            // The tips spread 1.3 times as far sideways as the bases, so the outer tongues fan
            // out, while the middle one, with o at zero, flies straight and is the longest.
            const ImVec2 tip = V(ball.x + trailing.x * len + across.x * o * 1.3f,
                                 ball.y + trailing.y * len + across.y * o * 1.3f);
            list.AddTriangleFilled(a, tip, b, col);
        }
        list.AddCircleFilled(ball, rad, col, 28);
        ImVec2 pent[5];
        for (int i = 0; i < 5; ++i) {
            const float a = -kTurnHalf / 2 + static_cast<float>(i) * 2 * kTurnHalf / 5;
            pent[i] = V(ball.x + std::cos(a) * rad * 0.38f, ball.y + std::sin(a) * rad * 0.38f);
            list.AddLine(pent[i], V(ball.x + std::cos(a) * rad, ball.y + std::sin(a) * rad), dark,
                         line * 0.4f);
        }
        list.AddConvexPolyFilled(pent, 5, dark);
    } else if (!g.empty()) {
        // An unknown name such as "freeze" is shown as "F". The cast to unsigned char is needed
        // because toupper is undefined for negative values; an empty name draws nothing.
        const char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(g[0]))),
                                0};
        const float size = s * 0.62f;
        ImFont* font = FontFor(size, true);
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, letter, letter + 1);
        list.AddText(font, size, V(std::round(c.x - ts.x * 0.5f), std::round(c.y - ts.y * 0.5f)),
                     col, letter, letter + 1);
    }
}

// Lays the runs out into lines, places the block by the alignment pivot and draws it in two
// passes, effect first. Runs are coloured stretches of the text, and one font and size serve them
// all.
void UiPainter::DrawText(ImDrawList& list, const Text& text, const Rect& rect, float scale) {
    std::vector<TextRun> runs = text.Runs();
    // Written as a negated comparison so that a size that is not a number is turned away as well
    // as zero and negative ones.
    if (runs.empty() || !(text.fontSize > 0)) {
        return;
    }
    const float size = text.fontSize * scale;
    if (size < 1) {
        return;
    }
    ImFont* font = FontFor(size, text.bold);
    const bool wrap = text.overflow == Text::Overflow::Wrap;
    if (text.overflow == Text::Overflow::Ellipsis) {
        // One line in the first run's colour, cut to the rect.
        std::string whole;
        for (const TextRun& run : runs) {
            whole += run.text;
        }
        // Line breaks become spaces, otherwise Layout would split the shortened text into several
        // lines.
        std::replace(whole.begin(), whole.end(), '\n', ' ');
        // Elide measures with the font and size used for drawing, so the cut fits the real width.
        // The first run's colour is read while the new list is being built, before the assignment
        // replaces the old runs.
        runs = {TextRun{Text::Elide(whole, rect.width,
                                    [&](std::string_view s) { return Measure(font, size, s); }),
                        runs.front().color}};
    }
    const std::vector<Line> lines = Layout(runs, font, size, wrap, rect.width);
    const float lineHeight = size * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Vec2 pivot = text.AlignmentPivot();
    // The pivot shares out the spare height: 0 puts the block at the top, 0.5 in the middle, 1 at
    // the bottom. Three lines at size 20 are 23 high each, 69 together, so in a rect 100 high the
    // middle starts at 15.5. A block taller than the rect gives negative spare height and, when
    // centred, sticks out at both ends.
    const float top = rect.y + (rect.height - blockHeight) * pivot.y;
    const Vec2 effect{text.effectDistance.x * scale, text.effectDistance.y * scale};
    // Carries the text's own alpha, so a shadow or an outline fades together with the text.
    const Colour effectColour = Mul(text.effectColor, {1, 1, 1, text.DrawColour().a});

    // Effects first for every line, then the text, so a shadow never covers a neighbour line.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && text.effect == Text::Effect::None) {
            continue;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Each line is aligned by its own width. Only the starting point is rounded; from
            // there x advances by the measured widths.
            float x = std::round(rect.x + (rect.width - line.width) * pivot.x);
            const float y =
                std::round(top + lineHeight * static_cast<float>(i) + (lineHeight - size) * 0.5f);
            for (const Segment& seg : line.segments) {
                const char* b = seg.text.data();
                const char* e = b + seg.text.size();
                if (pass == 0) {
                    const ImU32 fx = U32({effectColour.r, effectColour.g, effectColour.b,
                                          effectColour.a * seg.colour.a});
                    // A shadow is one shifted copy, and the signs of the distance choose its side.
                    // The other effect is an outline of eight copies, 45 degrees apart, at a
                    // distance of at least one unit on each axis so that it stays visible at small
                    // scales.
                    if (text.effect == Text::Effect::Shadow) {
                        list.AddText(font, size, V(x + effect.x, y + effect.y), fx, b, e);
                    } else {
                        const float ox = std::max(1.0f, effect.x);
                        const float oy = std::max(1.0f, effect.y);
                        for (int k = 0; k < 8; ++k) {
                            const float a = static_cast<float>(k) * kTurnHalf / 4.0f;
                            list.AddText(font, size, V(x + std::cos(a) * ox, y + std::sin(a) * oy),
                                         fx, b, e);
                        }
                    }
                } else {
                    list.AddText(font, size, V(x, y), U32(seg.colour), b, e);
                }
                // Advances in both passes, so that a segment's effect and its text start from the
                // same x.
                x += seg.width;
            }
        }
    }
}

}  // namespace engine
