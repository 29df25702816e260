/*
 * Builds vertex and index lists for simple solids and flat shapes. The round ones describe a
 * profile as strips of rings and let Revolve sweep it about Y; the box and the upright quad go
 * through AddQuad, and the plane lays out its own grid. All of them list triangles in the same
 * order, bottom-left, top-left, top-right as seen from the front, which is the clockwise winding
 * the renderer takes as front-facing. Keep that order in a new shape, or culling removes its
 * visible side.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One point of a profile curve revolved about Y: radius, height, the outward normal in the
// (radius, height) plane and the texture v.
struct Ring {
    float r;
    float y;
    float nr;
    float ny;
    float v;
};

// Revolves each strip of rings about Y. Consecutive rings of a strip are joined; separate
// strips give hard edges. A strip running "upwards on the outside" faces outwards.
Mesh Revolve(const std::vector<std::vector<Ring>>& strips, int segments, Colour colour) {
    // Fewer than three columns would enclose no volume.
    segments = std::max(segments, 3);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& strip : strips) {
        // Strips share one vertex list, so the indices of each start after the vertices of those
        // before it.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const auto columns = static_cast<std::uint32_t>(segments + 1);
        for (const Ring& ring : strip) {
            for (int i = 0; i <= segments; ++i) {
                // The seam repeats its first column so the texture wraps without a smear.
                const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
                // Column 0 lies at +Z, and the minus sign sends the following ones towards -X.
                // Together with the upward ring order this decides which way the triangles wind.
                const float s = -std::sin(phi), c = std::cos(phi);
                Vertex v;
                v.position = {s * ring.r, ring.y, c * ring.r};
                v.normal = Vec3{s * ring.nr, ring.ny, c * ring.nr}.Normalized();
                v.colour = colour;
                v.uv = {static_cast<float>(i) / static_cast<float>(segments), ring.v};
                vertices.push_back(v);
            }
        }
        // A strip of n rings gives n - 1 bands; an empty or single-ring strip gives no triangles.
        for (std::size_t k = 0; k + 1 < strip.size(); ++k) {
            // Poles are found by an exact zero radius, so profiles must store 0 there and not a
            // rounded cosine. At a pole all columns meet in one point and one triangle of each
            // cell has no area. The vertices are still kept per column, each with its own u and
            // normal.
            const bool bottomPole = strip[k].r == 0.0f;
            const bool topPole = strip[k + 1].r == 0.0f;
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
                // Rings lie one after another in the list: with 16 segments a ring has 17
                // vertices, so the one above vertex 3 is vertex 20.
                const std::uint32_t bl = base + static_cast<std::uint32_t>(k) * columns + i;
                const std::uint32_t br = bl + 1;
                const std::uint32_t tl = bl + columns;
                const std::uint32_t tr = tl + 1;
                if (!topPole) {
                    indices.insert(indices.end(), {bl, tl, tr});
                }
                if (!bottomPole) {
                    indices.insert(indices.end(), {bl, tr, br});
                }
            }
        }
    }
    return Mesh(std::move(vertices), std::move(indices));
}

// A quad from four corners as seen from its front: bottom-left, bottom-right, top-right, top-left.
void AddQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, Vec3 bl, Vec3 br,
             Vec3 tr, Vec3 tl, Vec3 normal, Colour colour) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({bl, normal, colour, {0, 1}});
    vertices.push_back({br, normal, colour, {1, 1}});
    vertices.push_back({tr, normal, colour, {1, 0}});
    vertices.push_back({tl, normal, colour, {0, 0}});
    // Two triangles sharing the diagonal from bottom-left to top-right, in the order Revolve uses.
    indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
}

float Fraction(int i, int n) {
    return static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace

Mesh Primitives::Box(Vec3 size, Colour colour) {
    const Vec3 h = size * 0.5f;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                          {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Right as seen by someone looking at the face from outside.
        const Vec3 right = Cross(f.normal, f.up);
        // Works on a cube from -1 to 1 and scales at the end. For size (2, 4, 6) the bottom-left
        // corner of the +X face is (1, -1, -1) times (1, 2, 3), that is (1, -2, -3).
        auto corner = [&](float sr, float su) {
            const Vec3 p = f.normal + right * sr + f.up * su;
            return Vec3{p.x * h.x, p.y * h.y, p.z * h.z};
        };
        AddQuad(vertices, indices, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1),
                f.normal, colour);
    }
    return Mesh(std::move(vertices), std::move(indices), "Box");
}

Mesh Primitives::Plane(float width, float depth, int segmentsX, int segmentsZ, Colour colour) {
    segmentsX = std::max(segmentsX, 1);
    segmentsZ = std::max(segmentsZ, 1);
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int j = 0; j <= segmentsZ; ++j) {
        for (int i = 0; i <= segmentsX; ++i) {
            const float u = Fraction(i, segmentsX), w = Fraction(j, segmentsZ);
            // v falls as z grows, so the top row of a picture lies along the +Z edge.
            vertices.push_back(
                {{(u - 0.5f) * width, 0, (w - 0.5f) * depth}, {0, 1, 0}, colour, {u, 1.0f - w}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segmentsX + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segmentsZ); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segmentsX); ++i) {
            // With two segments along X a row has 3 vertices, so the second cell of the first row
            // has the corners 1, 2, 4 and 5.
            const std::uint32_t p00 = j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            indices.insert(indices.end(), {p00, p01, p11, p00, p11, p10});
        }
    }
    return Mesh(std::move(vertices), std::move(indices), "Plane");
}

Mesh Primitives::Quad(float width, float height, Colour colour) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const float x = width * 0.5f, y = height * 0.5f;
    // The front is seen from -Z looking along +Z, where +X is on the right, so the left corners
    // have negative x.
    AddQuad(vertices, indices, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1}, colour);
    return Mesh(std::move(vertices), std::move(indices), "Quad");
}

Mesh Primitives::Sphere(float radius, int segments, int rings, Colour colour) {
    // A single band would join pole to pole, and Revolve would drop both of its triangles.
    rings = std::max(rings, 2);
    std::vector<Ring> strip;
    for (int k = 0; k <= rings; ++k) {
        const float theta = -kPi * 0.5f + kPi * Fraction(k, rings);
        // The cosine of a rounded quarter turn is not exactly zero, and Revolve would then miss
        // the pole.
        const float c = k == 0 || k == rings ? 0.0f : std::cos(theta);
        const float s = std::sin(theta);
        strip.push_back({radius * c, radius * s, c, s, 1.0f - Fraction(k, rings)});
    }
    Mesh mesh = Revolve({strip}, segments, colour);
    mesh.SetName("Sphere");
    return mesh;
}

Mesh Primitives::Capsule(float radius, float height, int segments, int rings, Colour colour) {
    rings = std::max(rings, 2);
    // A height below 2 * radius leaves no straight part, and the shape becomes a sphere of the
    // given radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<Ring> strip;
    const float total = 2 * half + kPi * radius;
    // Each cap brings its own equator ring, one at -half and one at +half. The band Revolve puts
    // between those two rings is the straight side.
    for (int cap = 0; cap < 2; ++cap) {
        const float centre = cap == 0 ? -half : half;
        for (int k = 0; k <= rings; ++k) {
            const float t = Fraction(k, rings) * 0.5f + 0.5f * static_cast<float>(cap);
            const float theta = -kPi * 0.5f + kPi * t;
            const bool pole = (cap == 0 && k == 0) || (cap == 1 && k == rings);
            const float c = pole ? 0.0f : std::cos(theta);
            const float s = std::sin(theta);
            // v follows the length along the profile, so the texture is not stretched on the
            // straight part. Radius 0.5 and height 2 give a total of about 2.57; the lower equator
            // is at 0.785 (v about 0.69) and the upper at 1.785 (v about 0.31).
            const float arc = (theta + kPi * 0.5f) * radius + (cap == 1 ? 2 * half : 0.0f);
            strip.push_back(
                {radius * c, centre + radius * s, c, s, 1.0f - (total > 0 ? arc / total : 0.0f)});
        }
    }
    Mesh mesh = Revolve({strip}, segments, colour);
    mesh.SetName("Capsule");
    return mesh;
}

Mesh Primitives::Cylinder(float radius, float height, int segments, bool capped, Colour colour) {
    const float h = height * 0.5f;
    std::vector<std::vector<Ring>> strips{{{radius, -h, 1, 0, 1}, {radius, h, 1, 0, 0}}};
    if (capped) {
        // The caps repeat the rim with a vertical normal, which keeps the edge hard. The bottom
        // runs from the centre outwards and the top from the rim inwards; reversing either would
        // turn it inside out.
        strips.push_back({{0, -h, 0, -1, 0.5f}, {radius, -h, 0, -1, 1}});
        strips.push_back({{radius, h, 0, 1, 0}, {0, h, 0, 1, 0.5f}});
    }
    Mesh mesh = Revolve(strips, segments, colour);
    mesh.SetName("Cylinder");
    return mesh;
}

Mesh Primitives::Cone(float radius, float height, int segments, bool capped, Colour colour) {
    const float h = height * 0.5f;
    // The slant's outward normal is perpendicular to the profile (-radius, height).
    const Vec3 n = Vec3{height, radius, 0}.Normalized();
    // Radius 3 and height 4 give the normal (0.8, 0.6). The apex keeps it too, so each column
    // there shades like its own side of the slant.
    std::vector<std::vector<Ring>> strips{{{radius, -h, n.x, n.y, 1}, {0, h, n.x, n.y, 0}}};
    if (capped) {
        strips.push_back({{0, -h, 0, -1, 0.5f}, {radius, -h, 0, -1, 1}});
    }
    Mesh mesh = Revolve(strips, segments, colour);
    mesh.SetName("Cone");
    return mesh;
}

Mesh Primitives::Torus(float majorRadius, float minorRadius, int segments, int sides,
                       Colour colour) {
    sides = std::max(sides, 3);
    std::vector<Ring> strip;
    // The last ring repeats the first in place but has v = 1, which closes the tube without
    // running the texture backwards.
    for (int k = 0; k <= sides; ++k) {
        // From the inner equator down, out, up and back in: upwards on the outside.
        const float a = -kPi + 2.0f * kPi * Fraction(k, sides);
        const float c = std::cos(a), s = std::sin(a);
        strip.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s, Fraction(k, sides)});
    }
    Mesh mesh = Revolve({strip}, segments, colour);
    mesh.SetName("Torus");
    return mesh;
}

Mesh Primitives::Disc(float radius, int segments, Colour colour) {
    // Rim first, centre second: the opposite order would face down.
    Mesh mesh = Revolve({{{radius, 0, 0, 1, 1}, {0, 0, 0, 1, 0}}}, segments, colour);
    // Planar texture mapping reads better on a disc than the revolved one.
    std::vector<Vertex>& vertices = mesh.EditVertices();
    for (Vertex& v : vertices) {
        // A radius of zero would divide by zero; with 1 instead, the vertices all get the middle
        // of the picture. Otherwise x = radius maps to u = 1 and z = radius to v = 0.
        const float r = radius > 0 ? radius : 1.0f;
        v.uv = {0.5f + v.position.x / (2 * r), 0.5f - v.position.z / (2 * r)};
    }
    mesh.SetName("Disc");
    return mesh;
}

}  // namespace engine
