#pragma once
// Merges transformed, tinted copies of meshes into one mesh, so a stand full of spectators or a
// goal net of a hundred threads is one draw instead of hundreds.
//
//   MeshBuilder crowd;
//   for (...) crowd.Add(body, Mat4::TRS(seat, Quat::Identity(), {1, 1, 1}), shirtColour);
//   renderer.mesh = crowd.Build("Crowd");

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // Appends part moved by transform; vertex colours are multiplied by tint. A mirroring
    // transform (negative determinant) flips the triangles so they still face outwards.
    MeshBuilder& Add(const Mesh& part, const Mat4& transform, Colour tint = {});
    MeshBuilder& Add(const Mesh& part, Vec3 position, Quat rotation = {}, Vec3 scale = {1, 1, 1},
                     Colour tint = {});
    // Raw triangles in the builder's own space.
    std::uint32_t AddVertex(const Vertex& vertex);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    void Clear();

    // The merged mesh; the builder is left empty.
    Mesh BuildMesh(std::string name = {});
    MeshRef Build(std::string name = {});

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
