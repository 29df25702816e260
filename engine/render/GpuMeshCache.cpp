/*
 * Keeps one set of OpenGL buffers per mesh and refreshes it when the mesh's version changes. Get
 * finds or creates the entry, validates the mesh and uploads it; BindInstances then points the
 * per-instance attributes at the caller's buffer, ready for the draw. Entries hold only weak
 * references, so the cache does not keep meshes alive, and Prune releases the buffers of those
 * that have died.
 */
#include "engine/render/GpuMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

#pragma pack(push, 1)
// The exact bytes sent to the GPU: position at 0, normal at 12, colour at 24, uv at 32. The
// attribute pointers in Upload repeat these offsets as plain numbers, so change both together.
struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint16_t colour[4];  // linear rgb, alpha
    float uv[2];
};
#pragma pack(pop)
static_assert(sizeof(PackedVertex) == 40);

// Maps 0..1 to 0..65535, rounded to nearest, so 0.5 becomes 32768. Values outside the range are
// clamped first, as they would not fit in 16 bits.
std::uint16_t Unorm16(float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

// Vertex colours are sRGB; the shader wants them linear. Decoding here, once per upload, saves
// a power per channel on every vertex of every frame; 16 bits keep the dark shades apart.
std::uint16_t LinearUnorm16(float srgb) {
    const float c = std::clamp(srgb, 0.0f, 1.0f);
    // The standard sRGB curve, with a straight piece near black. An sRGB value of 1/255 decodes to
    // about 0.0003, which is 20 here but would round to 0 in 8 bits.
    return Unorm16(c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f));
}

// With a buffer bound, OpenGL reads the pointer argument of an attribute as a byte offset into
// that buffer.
void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    Clear();
}

// Returns null when there is nothing to draw: no mesh, an empty one, or one that failed
// validation.
const GpuMeshCache::GpuMesh* GpuMeshCache::Get(const MeshRef& mesh) {
    if (!mesh || mesh->empty()) {
        return nullptr;
    }
    GpuMesh& gpu = meshes_[mesh.get()];
    // Entries are keyed by address, which a new mesh can reuse, so the weak reference confirms
    // identity. A newly made entry also fails this test and gets its mesh here.
    if (gpu.mesh.lock() != mesh) {
        Free(gpu);  // a dead mesh used to live at this address
        gpu = GpuMesh{};
        gpu.mesh = mesh;
    }
    if (gpu.version != mesh->version()) {
        // Stored before validation, so a broken mesh is logged once per version and not on every
        // call; it gets another try when its version changes.
        gpu.version = mesh->version();
        std::string why;
        if (!mesh->Validate(&why)) {
            Free(gpu);
            gpu.broken = true;
            Log::Error("mesh '" + mesh->name() + "' is not drawn: " + why);
        } else {
            gpu.broken = false;
            Upload(gpu, *mesh);
        }
    }
    return gpu.broken ? nullptr : &gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    ++uploads_;
    // A new version reuses the same names and replaces only the contents. Free sets vao to 0, so a
    // mesh that was broken and then repaired gets new names here.
    if (gpu.vao == 0) {
        gl::GenVertexArrays(1, &gpu.vao);
        gl::GenBuffers(1, &gpu.vertexBuffer);
        gl::GenBuffers(1, &gpu.indexBuffer);
    }
    std::vector<PackedVertex> packed(mesh.vertexCount());
    // Merged meshes run of one colour over many vertices (a seat, a spectator's shirt): the
    // colour is decoded again only when it changes.
    Colour last{-1, -1, -1, -1};
    // No colour within 0..1 equals the -1 in last, so the first vertex fills this in.
    std::uint16_t colour[4] = {};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Vertex& v = mesh.vertices()[i];
        if (!(v.colour.r == last.r && v.colour.g == last.g && v.colour.b == last.b &&
              v.colour.a == last.a)) {
            last = v.colour;
            colour[0] = LinearUnorm16(v.colour.r);
            colour[1] = LinearUnorm16(v.colour.g);
            colour[2] = LinearUnorm16(v.colour.b);
            // Alpha is coverage and not an sRGB shade, so it skips the decoding.
            colour[3] = Unorm16(v.colour.a);
        }
        packed[i] = {{v.position.x, v.position.y, v.position.z},
                     {v.normal.x, v.normal.y, v.normal.z},
                     {colour[0], colour[1], colour[2], colour[3]},
                     {v.uv.u, v.uv.v}};
    }
    // The vertex array records the attribute setup and the index buffer binding that follow, so it
    // must be bound first.
    gl::BindVertexArray(gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                   packed.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(12));
    gl::EnableVertexAttribArray(2);
    // GL_TRUE makes the shader see 0..65535 as 0..1.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, Offset(24));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(32));
    // Attributes 4 to 10 advance once per instance and not per vertex. Their pointers are not set
    // here, so BindInstances must run before an instanced draw.
    for (GLuint a = 4; a <= 10; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }

    // 16-bit indices when they fit: half the index bandwidth for nearly every mesh.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const auto& indices = mesh.indices();
    // With at most 65535 vertices the highest index is 65534, which fits in 16 bits.
    if (mesh.vertexCount() <= 65535) {
        std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)),
                       shorts.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_SHORT;
    } else {
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_INT;
    }
    gpu.indexCount = static_cast<int>(indices.size());
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh's array.
    gl::BindVertexArray(0);
}

void GpuMeshCache::BindInstances(const GpuMesh& gpu, unsigned instanceBuffer,
                                 std::size_t firstInstance) {
    // OpenGL 3.3 has no base-instance draw, so the attribute pointers move instead.
    gl::BindVertexArray(gpu.vao);
    // Must come before the pointer calls, since each one captures the buffer bound at that moment.
    // The vertex array is left bound for the draw.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    const std::size_t base = firstInstance * static_cast<std::size_t>(stride);
    for (GLuint c = 0; c < 4; ++c) {
        // Four columns of four floats fill bytes 0 to 63, and three vectors of three floats follow
        // up to byte 99, so kInstanceFloats must be at least 25.
        gl::VertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + c * 16));
    }
    for (GLuint c = 0; c < 3; ++c) {
        gl::VertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + 64 + c * 12));
    }
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    // After gl::Unload the delete functions are null, so the names are only forgotten. To release
    // the buffers explicitly, clear the cache before unloading.
    if (gl::Loaded()) {
        if (gpu.vao != 0)
            gl::DeleteVertexArrays(1, &gpu.vao);
        if (gpu.vertexBuffer != 0)
            gl::DeleteBuffers(1, &gpu.vertexBuffer);
        if (gpu.indexBuffer != 0)
            gl::DeleteBuffers(1, &gpu.indexBuffer);
    }
    gpu.vao = gpu.vertexBuffer = gpu.indexBuffer = 0;
    gpu.indexCount = 0;
}

void GpuMeshCache::Prune() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            // erase returns the next entry, so the loop advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Clear() {
    for (auto& [key, gpu] : meshes_) {
        Free(gpu);
    }
    meshes_.clear();
}

}  // namespace engine
