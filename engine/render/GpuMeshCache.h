#pragma once
// GPU copies of meshes: uploaded on first draw, uploaded again when the mesh's version changes,
// freed once the mesh is gone. Keyed by the mesh's address, checked against a weak pointer so a
// new mesh at a recycled address is never mistaken for the old one.
//
// Vertex layout (attribute locations the shaders use):
//   0 position (3 floats), 1 normal (3 floats), 2 colour (4 bytes, sRGB), 3 uv (2 floats);
//   4..7 the instance's model matrix columns, 8..10 its normal matrix columns (per instance,
//   from the renderer's instance buffer; see BindInstances).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class GpuMeshCache {
public:
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        unsigned indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
        bool broken = false;     // failed validation: skipped, reported once
    };

    // Floats per instance: a 4x4 model matrix and a 3x3 normal matrix.
    static constexpr int kInstanceFloats = 16 + 9;

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The uploaded mesh ready to draw, or nullptr for an empty or invalid mesh.
    const GpuMesh* Get(const MeshRef& mesh);
    // Points the instance attributes of gpu's vertex array at instance buffer data starting at
    // firstInstance.
    static void BindInstances(const GpuMesh& gpu, unsigned instanceBuffer,
                              std::size_t firstInstance);
    // Frees meshes that no longer exist.
    void Prune();
    void Clear();
    std::size_t size() const { return meshes_.size(); }
    std::uint64_t uploadCount() const { return uploads_; }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
