#pragma once
// CPU-side triangle mesh: vertices (position, normal, colour, texture coordinate) and a
// triangle index list. The renderer uploads a mesh on its first draw and keeps the GPU copy
// until the mesh changes (version()) or goes away; share one MeshRef between all objects that
// look the same so it is uploaded once.
//
// Winding: a triangle (a, b, c) is front-facing when Cross(b - a, c - a) points towards the
// viewer's side of it, i.e. clockwise as seen from the front in these left-handed axes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Matrix4.h"

namespace engine {

struct TexCoord {
    float u = 0, v = 0;
    constexpr bool operator==(const TexCoord&) const = default;
};

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Colour colour;  // sRGB, multiplied with the material colour
    TexCoord uv;
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

    // Replaces the data; the next draw uploads it again.
    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Write access to the vertices (e.g. to recolour); counts as a change.
    std::vector<Vertex>& EditVertices();
    // Call after changing the data through EditVertices' reference later on.
    void MarkChanged() {
        ++version_;
        boundsVersion_ = 0;
    }
    std::uint64_t version() const { return version_; }

    // Box around every vertex; empty for an empty mesh.
    const Aabb& bounds() const;

    // Indices all inside the vertex list and a whole number of triangles; otherwise false and
    // a reason. The renderer refuses (and reports once) a mesh that fails this.
    bool Validate(std::string* why = nullptr) const;

    // Sets every vertex colour (e.g. to tint a shared shape before merging it).
    void SetColour(Colour colour);
    // Maps the texture coordinates from 0..1 into the rectangle (u0, v0)-(u1, v1) of an atlas.
    void RemapUv(TexCoord from, TexCoord to);
    // Recomputes smooth normals from the triangles (area weighted).
    void RecalculateNormals();

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable Aabb bounds_;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
