/*
 * Works out which part of a rect an image covers. FilledRect first fits the picture through
 * PictureRect, then cuts it by EffectiveFill, while radial fills keep the whole picture and are
 * described by a start angle and a signed sweep.
 */
#include "engine/ui/Image.h"

namespace engine {

float Image::EffectiveFill() const {
    if (type == Type::Simple) {
        return 1;
    }
    // Also catches NaN, which would otherwise reach the renderer.
    if (!(fillAmount > 0)) {
        return 0;
    }
    return fillAmount < 1 ? fillAmount : 1;
}

Rect Image::PictureRect(const Rect& rect) const {
    if (!preserveAspect || !(aspectRatio > 0) || rect.Empty()) {
        return rect;
    }
    float w = rect.width;
    float h = w / aspectRatio;
    // The full width is tried first, then the height limits it: aspect 1 in a 200 x 100 rect gives
    // 100 x 100, moved 50 to the right.
    if (h > rect.height) {
        h = rect.height;
        w = h * aspectRatio;
    }
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

Rect Image::FilledRect(const Rect& rect) const {
    const Rect r = PictureRect(rect);
    const float fill = EffectiveFill();
    if (type == Type::Simple || fillMethod == FillMethod::Radial360) {
        return r;
    }
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * fill;
        return {fillOrigin == Right ? r.x + r.width - w : r.x, r.y, w, r.height};
    }
    // Canvas y grows downwards, so a bar filling from the bottom starts at the rect's max y.
    const float h = r.height * fill;
    return {r.x, fillOrigin == Top ? r.y : r.y + r.height - h, r.width, h};
}

float Image::RadialStartDegrees() const {
    switch (fillOrigin) {
        case RadialRight:
            return 90;
        case RadialTop:
            return 0;
        case RadialLeft:
            return 270;
        // Covers RadialBottom and any value outside the enum.
        default:
            return 180;
    }
}

float Image::RadialSweepDegrees() const {
    const float sweep = 360 * EffectiveFill();
    return fillClockwise ? sweep : -sweep;
}

}  // namespace engine
