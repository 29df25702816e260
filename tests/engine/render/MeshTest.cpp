/*
 * Meshes are judged here by their geometry: valid indices, vertex and triangle counts, unit
 * normals, texture coordinates within 0 to 1, snug bounds and the way triangles face. A table of
 * shapes goes through one common loop, and the two helpers it uses, ExpectNear and
 * ExpectOutwardWinding, serve again for meshes joined by MeshBuilder, where scaling or mirroring
 * could turn a surface inside out. The last test changes a mesh in place and checks that its
 * version and bounds follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// One row of the shape table. The mesh is made by a function rather than stored, so it is built
// inside the loop, where a failure carries the shape's name.
struct ShapeCase {
    std::string name;
    std::function<Mesh()> make;
    std::size_t vertices;  // 0: not checked
    // Compared only when `vertices` is not 0.
    std::size_t triangles;
    Vec3 min, max;
    bool closed;  // every triangle's winding must agree with its vertex normals
};

void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Front faces: Cross(b - a, c - a) points the way the surface faces, and so do the normals.
void ExpectOutwardWinding(const Mesh& m, const std::string& name) {
    // A triangle with two corners in the same place has no area, so its cross product gives no
    // direction to compare. Such triangles are counted instead of failed.
    int degenerate = 0;
    for (std::size_t i = 0; i < m.indices().size(); i += 3) {
        const Vertex& a = m.vertices()[m.indices()[i]];
        const Vertex& b = m.vertices()[m.indices()[i + 1]];
        const Vertex& c = m.vertices()[m.indices()[i + 2]];
        const Vec3 face = Cross(b.position - a.position, c.position - a.position);
        if (face.Length() < 1e-7f) {
            ++degenerate;
            continue;
        }
        const Vec3 avg = (a.normal + b.normal + c.normal).Normalized();
        // The limit is a cosine, about 78 degrees. Smooth shapes share normals between faces, so a
        // face and its corners may differ a good deal, but a triangle wound the wrong way comes
        // out negative.
        ASSERT_GT(Dot(face.Normalized(), avg), 0.2f) << name << " triangle " << i / 3;
    }
    // Allows about a tenth of the mesh: at most one such triangle for a box of 12, at most 22 for
    // the sphere of 224.
    EXPECT_LT(degenerate, 1 + static_cast<int>(m.triangleCount() / 10)) << name;
}

}  // namespace

TEST(Primitives, CountsNormalsBoundsAndWinding) {
    constexpr float r = 0.5f;
    // The counts follow from how corners are shared. A box has 4 vertices on each of 6 faces,
    // since each face needs its own normals. A sphere of 16 by 8 has 17 columns, the first
    // repeated at the seam for the texture, and 9 rows; its pole rows have one triangle per
    // segment and the other six have two, so 16 * (1 + 1 + 2 * 6) = 224.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return Primitives::Box({2, 4, 6});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3},
         true},
        {"plane",
         [] { return Primitives::Plane(10, 4, 5, 2); },
         18,
         20,
         {-5, 0, -2},
         {5, 0, 2},
         true},
        {"quad", [] { return Primitives::Quad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}, true},
        {"sphere",
         [] { return Primitives::Sphere(r, 16, 8); },
         17 * 9,
         16 * 2 * 7,
         {-r, -r, -r},
         {r, r, r},
         true},
        {"capsule",
         [] { return Primitives::Capsule(r, 3, 12, 4); },
         0,
         0,
         {-r, -1.5f, -r},
         {r, 1.5f, r},
         true},
        {"cylinder",
         [] { return Primitives::Cylinder(r, 2, 12); },
         13 * 6,
         12 * 4,
         {-r, -1, -r},
         {r, 1, r},
         true},
        {"open tube",
         [] { return Primitives::Cylinder(r, 2, 12, false); },
         26,
         24,
         {-r, -1, -r},
         {r, 1, r},
         true},
        {"cone",
         [] { return Primitives::Cone(r, 1, 12); },
         13 * 4,
         24,
         {-r, -0.5f, -r},
         {r, 0.5f, r},
         true},
        {"torus",
         [] { return Primitives::Torus(1, 0.25f, 16, 8); },
         17 * 9,
         16 * 8 * 2,
         {-1.25f, -0.25f, -1.25f},
         {1.25f, 0.25f, 1.25f},
         true},
        {"disc", [] { return Primitives::Disc(2, 16); }, 34, 16, {-2, 0, -2}, {2, 0, 2}, true},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        std::string why;
        // Must come first and stop the test: the winding check below looks vertices up by index
        // without testing the range.
        ASSERT_TRUE(m.Validate(&why)) << why;
        if (c.vertices != 0) {
            EXPECT_EQ(m.vertexCount(), c.vertices);
            EXPECT_EQ(m.triangleCount(), c.triangles);
        }
        for (const Vertex& v : m.vertices()) {
            ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
            // The slack is for rounding at the two ends of the range.
            ASSERT_TRUE(v.uv.u >= -1e-6f && v.uv.u <= 1 + 1e-6f && v.uv.v >= -1e-6f &&
                        v.uv.v <= 1 + 1e-6f);
        }
        // Bounds snug to the analytic size (a polygon's extremes sit at its vertices).
        ExpectNear(m.bounds().min, c.min, 1e-4f, "min");
        ExpectNear(m.bounds().max, c.max, 1e-4f, "max");
        if (c.closed) {
            ExpectOutwardWinding(m, c.name);
        }
    }
}

TEST(Primitives, SurfacePointsLieOnTheShape) {
    const Mesh sphere = Primitives::Sphere(0.7f, 20, 10);
    for (const Vertex& v : sphere.vertices()) {
        ASSERT_NEAR(v.position.Length(), 0.7f, 1e-4f);
        // Smooth sphere: the normal is the radial direction.
        ASSERT_GT(Dot(v.normal, v.position.Normalized()), 0.999f);
    }
    // With a height of 1.8 and a radius of 0.25, the core segment reaches 0.9 - 0.25 = 0.65 either
    // way from the middle, the limit used for y below.
    const Mesh capsule = Primitives::Capsule(0.25f, 1.8f, 12, 6);
    for (const Vertex& v : capsule.vertices()) {
        // Distance from the core segment is the radius everywhere.
        const float y = std::clamp(v.position.y, -0.65f, 0.65f);
        ASSERT_NEAR(Distance(v.position, {0, y, 0}), 0.25f, 1e-4f);
    }
}

TEST(Primitives, BadSegmentCountsStillGiveValidMeshes) {
    // Zero and negative counts have to be raised to something that still makes a surface. The
    // capsule is also lower than its two radii together, 0.5 against 2, so it has no straight part
    // left.
    for (const Mesh& m : {Primitives::Sphere(1, -3, 0), Primitives::Plane(1, 1, 0, -2),
                          Primitives::Torus(1, 0.2f, 1, 1), Primitives::Capsule(1, 0.5f, 0, 0)}) {
        EXPECT_TRUE(m.Validate());
        EXPECT_GT(m.triangleCount(), 0u);
    }
}

TEST(MeshBuilder, MergesTransformedTintedParts) {
    const Mesh box = Primitives::Box({1, 1, 1});
    MeshBuilder builder;
    // The first box becomes 2 wide around x = 10, so it reaches from 9 to 11 in x and from -1 to 1
    // in y and z. The second is 3 high around y = 5, from 3.5 to 6.5, and the quarter turn leaves
    // its square footprint as it was. Together they give the bounds checked below.
    builder.Add(box, {10, 0, 0}, Quat::Identity(), {2, 2, 2}, {1, 0, 0, 1});
    builder.Add(box, Mat4::TRS({0, 5, 0}, Quat::AngleAxis(90, Vec3::Up()), {1, 3, 1}),
                {0, 0.5f, 1, 1});
    EXPECT_EQ(builder.vertexCount(), 48u);
    MeshRef merged = builder.Build("Pair");
    // Build empties the builder, so the same one can start on another mesh.
    EXPECT_EQ(builder.vertexCount(), 0u);
    ASSERT_TRUE(merged->Validate());
    EXPECT_EQ(merged->triangleCount(), 24u);
    EXPECT_EQ(merged->name(), "Pair");
    ExpectNear(merged->bounds().min, {-0.5f, -1, -1}, 1e-5f, "min");
    ExpectNear(merged->bounds().max, {11, 6.5f, 1}, 1e-5f, "max");
    EXPECT_EQ(merged->vertices()[0].colour, (Colour{1, 0, 0, 1}));
    // Vertex 30 lies in the second box, whose vertices are 24 to 47. Its 12 triangles begin at
    // index 36, where the loop below starts.
    EXPECT_EQ(merged->vertices()[30].colour, (Colour{0, 0.5f, 1, 1}));
    // Second part's indices point at its own vertices.
    for (std::size_t i = 36; i < merged->indices().size(); ++i) {
        EXPECT_GE(merged->indices()[i], 24u);
    }
    for (const Vertex& v : merged->vertices()) {
        ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    }
    ExpectOutwardWinding(*merged, "merged");
}

TEST(MeshBuilder, NonUniformAndMirroredTransformsKeepSurfacesOutward) {
    const Mesh sphere = Primitives::Sphere(1, 12, 8);
    MeshBuilder builder;
    builder.Add(sphere, {0, 0, 0}, Quat::Identity(), {4, 1, 1});    // squashed
    // A mirroring transform reverses the turn of each triangle, so the index order has to be
    // swapped for the faces to agree with their normals again.
    builder.Add(sphere, {0, 0, 10}, Quat::Identity(), {-1, 1, 1});  // mirrored
    const Mesh merged = builder.BuildMesh();
    ExpectOutwardWinding(merged, "scaled and mirrored");
    // Squashed along x: normals tilt towards the flat sides, unlike the positions' direction.
    const Vertex& v = merged.vertices()[sphere.vertexCount() / 2 + 2];
    const Vec3 radial = v.position.Normalized();
    // Positions are multiplied by the scale but normals are divided by it. The point (0.6, 0.8, 0)
    // moves to (2.4, 0.8, 0), whose direction has x = 0.95, while its normal (0.15, 0.8, 0) has x
    // = 0.18 at unit length. Scaling both alike would make the two equal.
    EXPECT_LT(std::abs(v.normal.x), std::abs(radial.x) + 1e-4f);
}

TEST(Mesh, ValidateNamesTheProblemAndChangesBumpTheVersion) {
    // Three vertices allow indices 0 to 2, so the 5 in third place is out of range, and the
    // message must name both the place and the value.
    Mesh m({{}, {}, {}}, {0, 1, 5});
    std::string why;
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("index 2 is 5"), std::string::npos) << why;
    m.Set({{}, {}, {}}, {0, 1});
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("whole number"), std::string::npos) << why;

    Mesh box = Primitives::Box();
    const auto before = box.version();
    // A copy, so it keeps the old box while the mesh's own bounds move on.
    const Aabb b0 = box.bounds();
    // The position is written after EditVertices has returned, so the new bounds can only be
    // worked out later, when they are next asked for.
    box.EditVertices()[0].position = {5, 5, 5};
    EXPECT_GT(box.version(), before);
    EXPECT_EQ(box.bounds().max, (Vec3{5, 5, 5}));
    EXPECT_EQ(b0.max, (Vec3{0.5f, 0.5f, 0.5f}));

    // Lifts the v range so that it starts at 0.5 instead of 0, as needed to place a part in one
    // half of a shared texture.
    box.RemapUv({0, 0.5f}, {1, 1});
    for (const Vertex& v : box.vertices()) {
        EXPECT_GE(v.uv.v, 0.5f);
    }
}
