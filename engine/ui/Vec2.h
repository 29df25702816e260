/*
 * Small value type with component-wise arithmetic, plus free functions for scaling, blending and
 * measuring. The operators return new values, and the compound assignments are built on them.
 */
#pragma once
// A 2-D vector for the interface tree: canvas units, screen pixels, anchors and pivots.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Half() { return {0.5f, 0.5f}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares exactly, with no tolerance, so results of different arithmetic may differ in the
    // last bit.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector no longer than 1e-6 gives zero instead of dividing by almost nothing, so the result
    // is not sure to have length 1.
    Vec2 Normalized() const {
        const float len = Length();
        return len > 1e-6f ? *this / len : Vec2{};
    }
};

inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
// Component-wise product and quotient (scales, anchors times sizes).
inline constexpr Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline Vec2 DivideSafe(Vec2 a, Vec2 b) {
    // A divisor near zero gives 0 for that component alone: (6, 4) / (2, 0) is (3, 0).
    auto div = [](float p, float q) { return std::abs(q) > 1e-9f ? p / q : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y)};
}
inline constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// t is not clamped: from 10 to 20, t = 1.5 gives 25.
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

}  // namespace engine
