#pragma once
// Draws a mesh with a material at its GameObject's pose. Pure data: it does nothing without a
// Renderer, so scenes built headless carry them at no cost.
//
// Share meshes and materials between objects that look alike; the renderer batches equal
// (mesh, material, surface) triples into one instanced draw.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Surface.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshRef mesh;
    MaterialRef material;  // null draws white
    Surface surface;
    bool castShadows = true;
    bool visible = true;
    // Opaque objects draw in rising order, nearest first within one. What covers others (the
    // players over the turf, the crowd over the seats) goes first, so the pixels it hides
    // are never shaded.
    int drawOrder = 0;

    // The mesh's box in world space (empty without a mesh).
    Aabb WorldBounds() const;
    bool IsTransparent() const;

    // Every enabled MeshRenderer on an active object, in no particular order; entries may
    // read as absent when an object is destroyed mid-iteration.
    static const std::vector<Ref<MeshRenderer>>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Local-to-world matrix of a transform, scale included, through all its parents.
Mat4 LocalToWorldMatrix(const Transform& transform);

}  // namespace engine
