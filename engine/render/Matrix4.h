#pragma once
// Column-major 4x4 matrices and axis-aligned boxes for the renderer. The engine's axes are
// X right, Y up, Z forward (left-handed), so view space looks down +Z and the projections
// below map +Z depth into OpenGL's -1..1 clip range.

#include <array>

#include "engine/core/Math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    // m[column * 4 + row], the layout glUniformMatrix4fv takes without transposing.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotation(Quat q);
    // Translation * Rotation * Scale, the pose of a Transform relative to its parent.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
    // Perspective with a vertical field of view in degrees; view space looks down +Z.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                             float farClip);
    // World to view space of an eye at position with the given rotation (scale ignored).
    static Mat4 View(Vec3 position, Quat rotation);

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;     // with the perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine: no divide
    Vec3 MultiplyVector(Vec3 v) const;
    Vec3 GetColumn3(int column) const { return {at(0, column), at(1, column), at(2, column)}; }

    // General inverse; the identity (and false from TryInverse) for a singular matrix.
    bool TryInverse(Mat4& out) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    float Determinant3x3() const;
    // The inverse transpose of the upper 3x3, for normals under non-uniform scale
    // (returned as a 4x4 whose upper 3x3 is used).
    Mat4 NormalMatrix() const;
};

// An axis-aligned box; an empty one has min > max until a point is added.
struct Aabb {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return empty() ? Vec3{} : max - min; }
    void Add(Vec3 p);
    void Add(const Aabb& box);
    // The box around this one after an affine transform.
    Aabb Transformed(const Mat4& transform) const;
};

// Six planes (a, b, c, d with ax + by + cz + d >= 0 inside) from a view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes;

    static Frustum FromMatrix(const Mat4& viewProjection);
    bool Intersects(const Aabb& box) const;
};

}  // namespace engine
