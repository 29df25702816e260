/*
 * Tracks enabled mesh renderers in one shared list and derives their world matrix, world box and
 * transparency on demand. Nothing is cached here, so each WorldBounds call walks the parent chain
 * again.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::vector<Ref<MeshRenderer>>& Registry() {
    static std::vector<Ref<MeshRenderer>> list;
    return list;
}

}  // namespace

Mat4 LocalToWorldMatrix(const Transform& transform) {
    Mat4 m =
        Mat4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    for (const Transform* p = transform.parent(); p != nullptr; p = p->parent()) {
        // Each parent multiplies from the left, so the child's own pose acts first and the root's
        // last.
        m = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    }
    return m;
}

Aabb MeshRenderer::WorldBounds() const {
    if (!mesh) {
        return {};
    }
    return mesh->bounds().Transformed(LocalToWorldMatrix(transform()));
}

bool MeshRenderer::IsTransparent() const {
    // Only the material's alpha counts here; vertex colour alpha does not make a renderer
    // transparent.
    return surface.transparent || surface.additive || (material && material->color.a < 0.999f);
}

const std::vector<Ref<MeshRenderer>>& MeshRenderer::Enabled() {
    return Registry();
}

void MeshRenderer::OnEnable() {
    Registry().push_back(Ref<MeshRenderer>(this));
}

void MeshRenderer::OnDisable() {
    auto& list = Registry();
    const HandleId id = Handle();
    // Swap-remove, and drop entries of objects already gone while at it.
    for (std::size_t i = 0; i < list.size();) {
        if (list[i].Id() == id || !list[i]) {
            // The index stays put after a removal because the entry moved in from the end has not
            // been checked yet.
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
