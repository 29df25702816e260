/*
 * Builds simple coloured shapes by appending vertices and triangles to a MeshBuilder the caller
 * owns. Each shape notes the index of its first vertex, adds the rest in a fixed order and then
 * joins them by counting on from that index, so nothing else may be added to the builder in
 * between. The shapes keep no state: the same arguments give the same geometry, and the ragged rim
 * of a disc comes from Hash rather than a running random sequence.
 */
#include "game/presentation/EffectMeshes.h"

#include <algorithm>
#include <cmath>

using engine::Colour;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vertex;

namespace {

constexpr float kTau = 6.2831853f;

// Returns the new vertex's index, from which the shapes reckon their triangles. Flat shapes leave
// the normal at straight up.
std::uint32_t Put(MeshBuilder& b, Vec3 p, Colour c, Vec3 n = Vec3::Up()) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.colour = c;
    return b.AddVertex(v);
}

}  // namespace

float EffectMeshes::Hash(unsigned seed, unsigned index) {
    // The offset on index keeps seed 0 with index 0 from starting at zero, which the shifts and
    // multiplications below would leave at zero.
    unsigned h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding cannot bring it up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

void EffectMeshes::Blob(MeshBuilder& b, Vec3 centre, float radius, Vec3 right, Vec3 up,
                        Colour inner, Colour outer, int segments) {
    segments = std::max(segments, 5);
    // For right = +x and up = +y this gives -z, back towards a viewer who looks along +z.
    const Vec3 facing = engine::Cross(up, right);
    const std::uint32_t c = Put(b, centre, inner, facing);
    const std::uint32_t first = c + 1;
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        Put(b, centre + (right * std::cos(a) + up * std::sin(a)) * radius, outer, facing);
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo joins the last rim point to the first without a repeated vertex: with 10
        // segments, point 9 pairs with point 0.
        b.AddTriangle(c, first + static_cast<std::uint32_t>((i + 1) % segments),
                      first + static_cast<std::uint32_t>(i));
    }
}

void EffectMeshes::Star(MeshBuilder& b, Vec3 centre, float radius, Vec3 right, Vec3 up,
                        float spinDegrees, Colour colour) {
    const Vec3 facing = engine::Cross(up, right);
    const std::uint32_t c = Put(b, centre, colour, facing);
    const float spin = spinDegrees * engine::kDeg2Rad;
    for (int i = 0; i < 10; ++i) {
        // The quarter turn puts point 0 along up when spin is 0. Even points are tips, 72 degrees
        // apart, and odd points are the notches between them at 0.45 of the radius.
        const float a = spin + kTau * static_cast<float>(i) / 10.0f + kTau / 4;
        const float r = radius * (i % 2 == 0 ? 1.0f : 0.45f);
        Put(b, centre + (right * std::cos(a) + up * std::sin(a)) * r, colour, facing);
    }
    for (std::uint32_t i = 0; i < 10; ++i) {
        b.AddTriangle(c, c + 1 + (i + 1) % 10, c + 1 + i);
    }
}

void EffectMeshes::Ring(MeshBuilder& b, Vec3 centre, float radius, float width, Colour colour,
                        int segments, Vec3 axisA, Vec3 axisB) {
    segments = std::max(segments, 8);
    Colour clear = colour;
    clear.a = 0;
    // Three loops, of which only the middle one carries colour. The inner one stops at 0, or a
    // ring wider than twice its radius would cross its own centre.
    const float r[3] = {std::max(0.0f, radius - width * 0.5f), radius, radius + width * 0.5f};
    const auto first = static_cast<std::uint32_t>(b.vertexCount());
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 d = axisA * std::cos(a) + axisB * std::sin(a);
        for (int k = 0; k < 3; ++k) {
            Put(b, centre + d * r[k], k == 1 ? colour : clear);
        }
    }
    for (int i = 0; i < segments; ++i) {
        // Each spoke owns three vertices, inner to outer, so spoke i starts at first + 3i. Two
        // quads per spoke make 160 triangles at 40 segments.
        const std::uint32_t a = first + static_cast<std::uint32_t>(i * 3);
        const std::uint32_t n = first + static_cast<std::uint32_t>(((i + 1) % segments) * 3);
        for (std::uint32_t k = 0; k < 2; ++k) {
            b.AddTriangle(a + k, n + k, n + k + 1);
            b.AddTriangle(a + k, n + k + 1, a + k + 1);
        }
    }
}

void EffectMeshes::Disc(MeshBuilder& b, Vec3 centre, float radius, Colour inner, Colour outer,
                        int segments, float rough, unsigned seed) {
    segments = std::max(segments, 6);
    const std::uint32_t c = Put(b, centre, inner);
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        // Roughness only cuts inwards: at 0.35 a rim point lies between 0.65 and 1 of the radius.
        // Hashing seed and i keeps the outline still when the mesh is rebuilt each frame.
        const float r = radius * (1 - rough * Hash(seed, static_cast<unsigned>(i)));
        Put(b, centre + Vec3{std::cos(a), 0, std::sin(a)} * r, outer);
    }
    for (int i = 0; i < segments; ++i) {
        b.AddTriangle(c, c + 1 + static_cast<std::uint32_t>(i),
                      c + 1 + static_cast<std::uint32_t>((i + 1) % segments));
    }
}

void EffectMeshes::Card(MeshBuilder& b, Vec3 centre, Vec3 halfA, Vec3 halfB, Colour colour) {
    const Vec3 n = engine::Cross(halfA, halfB).Normalized();
    const std::uint32_t v0 = Put(b, centre - halfA - halfB, colour, n);
    Put(b, centre + halfA - halfB, colour, n);
    Put(b, centre + halfA + halfB, colour, n);
    Put(b, centre - halfA + halfB, colour, n);
    b.AddTriangle(v0, v0 + 1, v0 + 2);
    b.AddTriangle(v0, v0 + 2, v0 + 3);
}

void EffectMeshes::Beam(MeshBuilder& b, Vec3 base, float height, float halfWidth, Vec3 right,
                        Colour colour) {
    Colour clear = colour;
    clear.a = 0;
    // Three columns across, bright in the middle and clear at the sides and the top.
    const Vec3 top = base + Vec3{0, height, 0};
    const auto first = static_cast<std::uint32_t>(b.vertexCount());
    for (const Vec3 at : {base, top}) {
        Put(b, at - right * halfWidth, clear);
        // The row is told by its y, so height must be above 0; the middle of the base is the one
        // vertex with any colour showing.
        Put(b, at, at.y > base.y ? clear : colour);
        Put(b, at + right * halfWidth, clear);
    }
    for (std::uint32_t k = 0; k < 2; ++k) {
        b.AddTriangle(first + k, first + 3 + k, first + 4 + k);
        b.AddTriangle(first + k, first + 4 + k, first + 1 + k);
    }
}

void EffectMeshes::Funnel(MeshBuilder& b, Vec3 base, float height, float r0, float r1, float phase,
                          Colour colour) {
    constexpr int kAround = 28, kUp = 9;
    const auto first = static_cast<std::uint32_t>(b.vertexCount());
    for (int j = 0; j <= kUp; ++j) {
        const float h = static_cast<float>(j) / kUp;
        // Widening faster towards the top, like a real funnel cloud.
        const float radius = r0 + (r1 - r0) * h * h;
        // Scaled by h, so the foot stays on base while the top swings by up to 0.12.
        const float sway = std::sin(phase * 0.7f + h * 3) * 0.12f * h;
        for (int i = 0; i <= kAround; ++i) {
            const float a = kTau * static_cast<float>(i) / kAround;
            // Streaks winding up the sheet; the ends of the sheet fade out.
            const float streak = 0.5f + 0.5f * std::sin(a * 3 + h * 5 - phase);
            // Full strength from about h = 0.21 to 0.79, falling to 0.15 at both ends.
            const float edge = std::min(1.0f, std::min(h, 1 - h) * 4 + 0.15f);
            Colour c = colour;
            c.a *= (0.25f + 0.75f * streak) * edge;
            const Vec3 d{std::cos(a), 0, std::sin(a)};
            Put(b, base + Vec3{sway, height * h, 0} + d * radius, c, d);
        }
    }
    for (int j = 0; j < kUp; ++j) {
        for (int i = 0; i < kAround; ++i) {
            // Rows hold 29 vertices, not 28: the last repeats the first at a full turn. The seam
            // doesn't show because the streak has three whole waves around.
            const std::uint32_t a = first + static_cast<std::uint32_t>(j * (kAround + 1) + i);
            const std::uint32_t up = a + kAround + 1;
            b.AddTriangle(a, up, up + 1);
            b.AddTriangle(a, up + 1, a + 1);
        }
    }
}
