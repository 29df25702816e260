#pragma once
// An axis-aligned rectangle: x, y is the corner with the smallest coordinates. In canvas units
// (the interface tree) that is the top-left corner, since canvas y grows downwards.

#include <algorithm>

#include "engine/ui/Vec2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect FromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // Large enough to stand for "no clipping".
    static constexpr Rect Infinite() { return {-1e9f, -1e9f, 2e9f, 2e9f}; }

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // A point at normalised coordinates inside the rect (0,0 = min corner, 1,1 = max corner).
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    // Edges count as inside, so a tap on the border of a button still lands; an empty rect
    // holds nothing.
    constexpr bool Contains(Vec2 p) const {
        return !Empty() && p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    Rect Intersect(const Rect& o) const {
        const Vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        const Vec2 hi{std::min(x + width, o.x + o.width), std::min(y + height, o.y + o.height)};
        return hi.x >= lo.x && hi.y >= lo.y ? FromMinMax(lo, hi) : Rect{lo.x, lo.y, 0, 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
