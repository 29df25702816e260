/*
 * Holds triangle data and tells its users when it has changed. Each method that alters the
 * vertices or indices ends up in MarkChanged, which raises the version and drops the cached box.
 * bounds() then rebuilds that box on its next call.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkChanged();
}

std::vector<Vertex>& Mesh::EditVertices() {
    MarkChanged();
    return vertices_;
}

const Aabb& Mesh::bounds() const {
    // Versions start at 1, so a boundsVersion_ of 0 means no box is cached.
    if (boundsVersion_ != version_) {
        bounds_ = {};
        for (const Vertex& v : vertices_) {
            bounds_.Add(v.position);
        }
        boundsVersion_ = version_;
    }
    return bounds_;
}

bool Mesh::Validate(std::string* why) const {
    auto fail = [&](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    if (indices_.size() % 3 != 0) {
        return fail(Str(indices_.size(), " indices is not a whole number of triangles"));
    }
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] >= vertices_.size()) {
            return fail(Str("index ", i, " is ", indices_[i], " but there are only ",
                            vertices_.size(), " vertices"));
        }
    }
    return true;
}

void Mesh::SetColour(Colour colour) {
    for (Vertex& v : vertices_) {
        v.colour = colour;
    }
    MarkChanged();
}

void Mesh::RemapUv(TexCoord from, TexCoord to) {
    for (Vertex& v : vertices_) {
        // Works on the current values, so a second call maps again. From u 0.5 to 1, a u of 0.5
        // becomes 0.75.
        v.uv = {from.u + v.uv.u * (to.u - from.u), from.v + v.uv.v * (to.v - from.v)};
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(vertices_.size());
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Validate may not have been called, so triangles with bad indices are left out here.
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
            continue;
        }
        // Unnormalised: longer for bigger triangles, which is the weighting we want.
        const Vec3 n = Cross(vertices_[b].position - vertices_[a].position,
                             vertices_[c].position - vertices_[a].position);
        // Triangles sharing a vertex blend into a smooth normal; vertices duplicated at one
        // position keep separate ones, giving a hard edge.
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vec3 n = sums[i].Normalized();
        // Vertices without a usable triangle have no direction of their own and point up.
        vertices_[i].normal = n.SqrLength() > 0 ? n : Vec3::Up();
    }
    MarkChanged();
}

}  // namespace engine
