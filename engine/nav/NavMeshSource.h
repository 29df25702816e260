#pragma once
// Marks a box of the scene as input for the navigation mesh. A Walkable box offers its top face
// as ground (the pitch); an Obstacle box carves a hole that agents walk around (goal frames,
// props). The box is given in the object's local space (size and center) and placed by the
// object's Transform: position, rotation and scale.
//
// The navigation mesh is not rebuilt when a source changes: NavMeshSystem builds on scene load
// and on NavMeshSystem::Build().

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class NavMeshSourceKind { Walkable, Obstacle };

class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    NavMeshSource(NavMeshSourceKind kind, Vec3 size, Vec3 center = {});

    NavMeshSourceKind kind() const { return kind_; }
    void SetKind(NavMeshSourceKind kind) { kind_ = kind; }

    // Full extents of the box in local space. Width and depth must be positive, the height
    // may be zero (a flat walkable plane); anything else is refused with an error.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    // Middle of the box in local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    // The eight box corners in world space; the first four are the bottom face, the last four
    // the top face, both in the same order around the box.
    std::array<Vec3, 8> WorldCorners() const;

    // Every enabled source on an active object of the running engine, in creation order.
    static std::vector<NavMeshSource*> ActiveSources();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    NavMeshSourceKind kind_ = NavMeshSourceKind::Walkable;
    Vec3 size_{1, 1, 1};
    Vec3 center_;
};

}  // namespace engine
