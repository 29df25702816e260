#pragma once
// A picture of the interface tree: a sprite tinted by color (a plain rect without sprite).
// Filled images show only fillAmount of the picture, which drives charge bars and refilling
// cards; set type = Type::Filled for fillAmount to matter.

#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Values of fillOrigin, by fill method: where the filled part starts.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    SpriteRef sprite;
    float fillAmount = 1;  // 0..1; values outside are clamped when drawn
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    // Keeps the picture's width / height ratio inside the rect, centred. Sprites carry no
    // size, so the ratio is given here.
    bool preserveAspect = false;
    float aspectRatio = 1;

    // The fill that counts: 1 for simple images, fillAmount clamped to 0..1 otherwise.
    float EffectiveFill() const;
    // Where the picture goes inside rect once preserveAspect is applied.
    Rect PictureRect(const Rect& rect) const;
    // Horizontal and vertical fills: the part of the picture rect that is shown. Radial
    // fills and simple images show the whole rect (radial ones cut it by angle, below).
    Rect FilledRect(const Rect& rect) const;
    // Radial360: the start of the fill in degrees clockwise from straight up on screen, and
    // the swept angle (negative when anticlockwise).
    float RadialStartDegrees() const;
    float RadialSweepDegrees() const;
};

}  // namespace engine
