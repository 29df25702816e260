#pragma once
// A text label of the interface tree. Sizes are canvas units. With richText on, colour markup
// "<color=#rrggbb>..</color>" (or #rrggbbaa) may appear in text; Runs() splits the text into
// runs of one colour each, which is what the renderer draws. Markup that does not parse is
// shown as it is written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Vec2.h"

namespace engine {

struct TextRun {
    std::string text;
    Colour color;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    // Wrap breaks lines at the rect's width; Overflow lets them run past it; Ellipsis keeps one
    // line and ends text too wide for the rect in "…", cut between whole characters (names).
    enum class Overflow { Wrap, Overflow, Ellipsis };
    enum class Effect { None, Outline, Shadow };

    std::string text;
    float fontSize = 48;
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    Effect effect = Effect::None;
    Colour effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, 2};  // shadow offset (y down) or outline thickness
    Overflow overflow = Overflow::Wrap;
    bool richText = true;

    // The text in runs of one colour (tint applied); empty runs are left out and neighbours
    // of one colour merged.
    std::vector<TextRun> Runs() const;
    // The text without its markup.
    std::string PlainText() const;
    // Where the text block sits in its rect: (0 | 0.5 | 1, 0 | 0.5 | 1), y down.
    Vec2 AlignmentPivot() const;

    // Runs of a piece of text in colour base. Markup colours replace base, their alpha
    // multiplied by base's so that fading a label fades its coloured words too.
    static std::vector<TextRun> ParseRuns(std::string_view text, Colour base, bool rich = true);
    // text as it fits in width: whole, or its longest start of whole characters (UTF-8 code
    // points; a stray continuation byte goes with the character before it) that fits with "…" after
    // it.
    static std::string Elide(std::string_view text, float width,
                             const std::function<float(std::string_view)>& measure);
};

}  // namespace engine
