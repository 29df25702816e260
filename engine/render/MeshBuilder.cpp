/*
 * Accumulates geometry in one vertex list and one index list, then moves both into a Mesh. Whole
 * parts are transformed, tinted and re-indexed as they are added, while raw vertices and triangles
 * go in unchanged. Build wraps BuildMesh's result for sharing, and either call leaves the builder
 * ready for the next mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>

namespace engine {

namespace {

// Room for n more, growing geometrically: a reserve of exactly the new size on every part
// copies the whole merged mesh each time, which made a stand of thousands of seats quadratic.
template <class T>
void MakeRoom(std::vector<T>& list, std::size_t n) {
    if (list.size() + n > list.capacity()) {
        // With 100 elements in a full list and 10 more coming, this reserves 200 rather than 110.
        list.reserve(std::max(list.size() + n, list.capacity() * 2));
    }
}

}  // namespace

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Mat4& transform, Colour tint) {
    // Must be read before any vertex is appended. The part's indices count from its own first
    // vertex, so after 4 existing vertices its index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const Mat4 normalMatrix = transform.NormalMatrix();
    MakeRoom(vertices_, part.vertexCount());
    for (const Vertex& v : part.vertices()) {
        Vertex out = v;
        out.position = transform.MultiplyPoint3x4(v.position);
        const Vec3 n = normalMatrix.MultiplyVector(v.normal).Normalized();
        // Keeps the untransformed normal when the transform leaves no usable direction, as with a
        // zero scale.
        out.normal = n.SqrLength() > 0 ? n : v.normal;
        out.colour = {v.colour.r * tint.r, v.colour.g * tint.g, v.colour.b * tint.b,
                      v.colour.a * tint.a};
        vertices_.push_back(out);
    }
    const bool mirrored = transform.Determinant3x3() < 0;
    const auto& idx = part.indices();
    MakeRoom(indices_, idx.size());
    // One or two leftover indices that do not form a triangle are dropped.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (mirrored) {
            indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
        } else {
            indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale,
                              Colour tint) {
    return Add(part, Mat4::TRS(position, rotation, scale), tint);
}

std::uint32_t MeshBuilder::AddVertex(const Vertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

Mesh MeshBuilder::BuildMesh(std::string name) {
    Mesh mesh(std::move(vertices_), std::move(indices_), std::move(name));
    // Moved-from vectors have no guaranteed contents, so they are emptied explicitly.
    Clear();
    return mesh;
}

MeshRef MeshBuilder::Build(std::string name) {
    return std::make_shared<Mesh>(BuildMesh(std::move(name)));
}

}  // namespace engine
