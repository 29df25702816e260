/*
 * Describes boxes that feed the navigation mesh and keeps a process-wide list of them. A source
 * enrols in Awake and leaves in OnDestroy; ActiveSources filters the list down to the usable
 * sources of the running engine, and WorldCorners turns a box into world space through the
 * object's Transform at the time of the call.
 */
#include "engine/nav/NavMeshSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The core keeps its object list private, so sources enrol here. Each entry remembers the
// engine that was running when it woke, so a build only sees its own engine's sources.
struct Entry {
    // Null when no engine was running at Awake; such a source never appears in ActiveSources. The
    // pointer is only compared, not followed.
    const Engine* engine;
    Ref<NavMeshSource> source;
};

std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavMeshSource::NavMeshSource(NavMeshSourceKind kind, Vec3 size, Vec3 center) : kind_(kind) {
    // Going through the setters applies their checks, so a refused argument leaves the default: a
    // 1 x 1 x 1 box centred on the origin.
    SetSize(size);
    SetCenter(center);
}

void NavMeshSource::SetSize(Vec3 size) {
    // The finite check is needed beside the comparisons, since NaN compares false with everything
    // and would pass them.
    if (!Finite(size) || size.x <= 0 || size.z <= 0 || size.y < 0) {
        Log::Error(Str("NavMeshSource: size (", size.x, ", ", size.y, ", ", size.z,
                       ") refused; width and depth must be positive, height not negative"));
        return;
    }
    size_ = size;
}

void NavMeshSource::SetCenter(Vec3 center) {
    if (!Finite(center)) {
        Log::Error("NavMeshSource: center must be finite; kept the previous one");
        return;
    }
    center_ = center;
}

std::array<Vec3, 8> NavMeshSource::WorldCorners() const {
    const Vec3 h = size_ * 0.5f;
    const Transform& t = transform();
    std::array<Vec3, 8> out;
    // Read in pairs, sx and sz go round the box: (-1, -1), (1, -1), (1, 1), (-1, 1). Index i + 4
    // is the top corner above bottom corner i.
    const float sx[4] = {-1, 1, 1, -1};
    const float sz[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const Vec3 offset{sx[i] * h.x, 0, sz[i] * h.z};
        out[static_cast<std::size_t>(i)] = t.TransformPoint(center_ + offset - Vec3{0, h.y, 0});
        out[static_cast<std::size_t>(i + 4)] = t.TransformPoint(center_ + offset + Vec3{0, h.y, 0});
    }
    return out;
}

std::vector<NavMeshSource*> NavMeshSource::ActiveSources() {
    auto& entries = Registry();
    // Clears entries whose source no longer exists, so the loop below can use the pointers it
    // gets.
    std::erase_if(entries, [](const Entry& e) { return !e.source; });
    std::vector<NavMeshSource*> out;
    if (!Engine::HasCurrent()) {
        return out;
    }
    const Engine* current = &Engine::Current();
    for (const Entry& e : entries) {
        NavMeshSource* source = e.source.Get();
        // An object waiting to be destroyed may still be active, so it is ruled out separately.
        if (e.engine == current && source->isActiveAndEnabled() &&
            !source->gameObject().destroyPending()) {
            out.push_back(source);
        }
    }
    return out;
}

void NavMeshSource::Awake() {
    Registry().push_back({Engine::HasCurrent() ? &Engine::Current() : nullptr, Ref(*this)});
}

void NavMeshSource::OnDestroy() {
    std::erase_if(Registry(), [this](const Entry& e) { return e.source.Get() == this; });
}

}  // namespace engine
