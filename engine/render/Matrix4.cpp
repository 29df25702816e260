/*
 * Builds, multiplies and inverts the transforms used for rendering, and applies them to boxes and
 * view volumes. Vectors are columns, so in a product the right-hand matrix acts first and a
 * world-to-clip matrix is a projection times View. Frustum::FromMatrix turns that product into
 * planes, which Intersects tests against world-space boxes such as those from Transformed.
 * Determinant3x3 supplies the divisor for NormalMatrix, sign included.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Each column is where one basis axis lands after the rotation, so the matrix agrees with the
// quaternion's own product with a vector.
Mat4 Mat4::Rotation(Quat q) {
    const Vec3 x = q * Vec3::Right();
    const Vec3 y = q * Vec3::Up();
    const Vec3 z = q * Vec3::Forward();
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotation(q);
    // Scaling the columns equals multiplying by a scale matrix on the right: the scale acts first,
    // along the local axes, without the cost of a full product.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Depth runs from -1 at nearClip to 1 at farClip after the divide by w. With near 1 and far 3 the
// depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The two clip distances
// must differ.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    // A new matrix is the identity; its last diagonal 1 has to go, or w would become z + 1 instead
    // of z.
    r.m.fill(0);
    // A zero aspect, as from a viewport without width, falls back to 1 rather than dividing by
    // zero.
    r.at(0, 0) = f / (aspect > 1e-6f ? aspect : 1.0f);
    r.at(1, 1) = f;
    r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    // Copies view-space z into w, so the later divide shrinks things with distance. It is positive
    // because the view looks down +Z.
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                        float farClip) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (farClip - nearClip);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    // The inverse of a rigid pose: transpose the rotation, rotate the negated position.
    const Quat inv = rotation.Normalized().Inverse();
    // The translation acts first and brings the eye to the origin; only then can the inverse
    // rotation turn the world about it.
    return Rotation(inv) * Translation(-position);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * o.at(k, c);
            }
            r.at(row, c) = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // A w within 1e-12 of zero, as for a point level with the eye, is replaced to avoid dividing
    // by zero.
    const float w = std::abs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, so directions ignore position; scale still changes their
// length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

bool Mat4::TryInverse(Mat4& out) const {
    // Cofactor expansion; m is column-major but the formula is symmetric in that respect.
    const auto& a = m;
    // The cofactors are gathered apart from out, so out may be this same matrix: nothing reads a
    // once out is written.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column (a[0] to a[3]), reusing the four cofactors already computed
    // for the inverse's first row.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute and the determinant shrinks with the cube of a uniform scale: 1e-6
    // gives 1e-18 and still inverts, while 1e-7 gives 1e-21 and counts as singular.
    if (std::abs(det) < 1e-20f) {
        out = Identity();
        return false;
    }
    const float invDet = 1.0f / det;
    for (std::size_t i = 0; i < 16; ++i) {
        out.m[i] = inv[i] * invDet;
    }
    return true;
}

Mat4 Mat4::Inverse() const {
    Mat4 r;
    TryInverse(r);
    return r;
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            r.at(row, c) = at(c, row);
        }
    }
    return r;
}

// Negative when the transform mirrors, for example -1 for a scale of (-1, 1, 1). MeshBuilder::Add
// relies on that sign to choose the triangle winding.
float Mat4::Determinant3x3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Mat4 Mat4::NormalMatrix() const {
    // Inverse transpose of the 3x3 part = cofactor matrix / determinant (the shader
    // renormalises, but the sign of the determinant must stay so mirrored parts light right).
    Mat4 r;
    const float det = Determinant3x3();
    // A flattening transform has no inverse, so the 3x3 part becomes all zeros. MeshBuilder::Add
    // notices the missing direction and keeps the source normal.
    const float s = std::abs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // For a scale of (2, 1, 1) the determinant is 2, making this entry 0.5 and the next diagonal
    // one 1: normals lean away from the stretched axis, as the surface requires.
    r.at(0, 0) = (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) * s;
    r.at(0, 1) = -(at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) * s;
    r.at(0, 2) = (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0)) * s;
    r.at(1, 0) = -(at(0, 1) * at(2, 2) - at(0, 2) * at(2, 1)) * s;
    r.at(1, 1) = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * s;
    r.at(1, 2) = -(at(0, 0) * at(2, 1) - at(0, 1) * at(2, 0)) * s;
    r.at(2, 0) = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * s;
    r.at(2, 1) = -(at(0, 0) * at(1, 2) - at(0, 2) * at(1, 0)) * s;
    r.at(2, 2) = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * s;
    return r;
}

void Aabb::Add(Vec3 p) {
    // An empty box starts inverted at 1e30 and -1e30, so the first point becomes both min and max
    // without a special case.
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Aabb::Add(const Aabb& box) {
    // The inverted corners of an empty box would otherwise be added as real points and stretch
    // this box to 1e30 on both sides.
    if (!box.empty()) {
        Add(box.min);
        Add(box.max);
    }
}

Aabb Aabb::Transformed(const Mat4& t) const {
    // Needed because a zero scale would collapse the inverted limits into a single point, which no
    // longer reads as empty.
    if (empty()) {
        return {};
    }
    // Centre and half extents through the absolute matrix: exact for boxes, no 8 corners.
    const Vec3 c = t.MultiplyPoint3x4(center());
    const Vec3 e = (max - min) * 0.5f;
    Vec3 r;
    // The absolute values keep extents from cancelling or turning negative. If a quarter turn
    // makes this row (0, -1, 0), half extents (2, 1, 0) give an x extent of 1, not -1.
    r.x = std::abs(t.at(0, 0)) * e.x + std::abs(t.at(0, 1)) * e.y + std::abs(t.at(0, 2)) * e.z;
    r.y = std::abs(t.at(1, 0)) * e.x + std::abs(t.at(1, 1)) * e.y + std::abs(t.at(1, 2)) * e.z;
    r.z = std::abs(t.at(2, 0)) * e.x + std::abs(t.at(2, 1)) * e.y + std::abs(t.at(2, 2)) * e.z;
    return {c - r, c + r};
}

// A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each inequality
// becomes a plane by adding a row to the w row or subtracting it. The planes are not normalised,
// so their values give a side but not a distance.
Frustum Frustum::FromMatrix(const Mat4& vp) {
    auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b) { return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](Vec4 a, Vec4 b) { return Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    Frustum f;
    f.planes = {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
    return f;
}

// False means one plane has the whole box behind it. True only means no single plane does, so a
// large box just outside a frustum edge can still pass.
bool Frustum::Intersects(const Aabb& box) const {
    if (box.empty()) {
        return false;
    }
    for (const Vec4& p : planes) {
        // The box corner furthest along the plane normal.
        const Vec3 v{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                     p.z >= 0 ? box.max.z : box.min.z};
        // If even this corner is behind the plane, the other seven are too, so one test per plane
        // is enough.
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
