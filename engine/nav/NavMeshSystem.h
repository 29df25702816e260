#pragma once
// The navigation mesh of the running scene and the queries over it. Add it once to the engine
// (engine.AddSystem<NavMeshSystem>()); it builds the mesh from every active NavMeshSource when
// a scene has loaded, and again whenever Build() is called. NavMeshAgent components find it
// through the engine.
//
// Walkable sources are rasterized as solid boxes whose tops are ground. Obstacle footprints are
// marked unwalkable before the walkable area is eroded by the agent radius, so the erosion
// widens every hole by that radius, exactly as it pulls the mesh in from the pitch's edges:
// an agent centre that keeps to the mesh never brings its body into an obstacle.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// --- query results

enum class NavMeshPathStatus {
    PathComplete,  // the path reaches the requested end
    PathPartial,   // the end is off the mesh or unreachable: the path ends at the nearest
                   // reachable point
    PathInvalid,   // no path (no mesh, or the start is not on it)
};

struct NavPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Straight-line corners on the walkable surface, start first and end last.
    std::vector<Vec3> corners;

    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
    }
    // Sum of the corner-to-corner distances.
    float Length() const;
};

struct NavMeshHit {
    bool hit = false;
    Vec3 position;       // nearest point on the walkable surface
    float distance = 0;  // from the queried point
};

// --- build settings

struct NavMeshBuildSettings {
    float cellSize = 0.15f;    // horizontal voxel size, m; half the agent radius
    float cellHeight = 0.05f;  // vertical voxel size, m
    float agentRadius = 0.3f;  // the mesh keeps this far from walls, edges and obstacles
    float agentHeight = 1.8f;  // clearance needed under overhangs
    float maxClimb = 0.4f;     // highest step that is still walked over
    float maxSlope = 45.0f;    // steepest walkable ground, degrees
};

class NavMeshSystem : public System {
public:
    explicit NavMeshSystem(NavMeshBuildSettings settings = {});
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    const NavMeshBuildSettings& settings() const { return settings_; }
    // Takes effect at the next build.
    void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }

    // --- building
    // Rebuilds from every active NavMeshSource of the running engine. On failure (no walkable
    // source, bad settings, a build step failing) one error is logged, the old mesh is dropped
    // and false is returned; agents then report PathInvalid.
    bool Build();
    // Drops the mesh without building a new one.
    void Clear();
    bool hasMesh() const;
    // Advances at every build or clear, so agents know their paths are stale.
    std::uint64_t meshVersion() const { return meshVersion_; }
    int polygonCount() const;
    // Wall time of the last successful build, milliseconds.
    double lastBuildMilliseconds() const { return lastBuildMilliseconds_; }

    // --- queries (all false / PathInvalid without a mesh)
    // Nearest point of the walkable surface within maxDistance of point.
    bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const;
    // Path from a point on (or near) the mesh to any point. A start farther than about a metre
    // from the mesh gives PathInvalid; an end off the mesh or unreachable gives PathPartial to
    // the nearest reachable point. Returns false when the path is invalid.
    bool CalculatePath(Vec3 from, Vec3 to, NavPath& path) const;
    // Slides from a point on the mesh toward to, stopping at the mesh's edges; result is on
    // the walkable surface. False when from is not on the mesh.
    bool MoveAlongSurface(Vec3 from, Vec3 to, Vec3& result) const;

    // Builds the mesh for the scene that has just loaded. A scene with no source at all
    // (menus) simply has no mesh; a scene with sources but nothing walkable is an error.
    void SceneLoaded(std::string_view name) override;

private:
    struct Mesh;  // the Detour mesh and its query object

    // The last few meshes built, by everything they were built from: a scene loaded again (the
    // next match on the same pitch) takes its mesh again instead of building it.
    struct Built {
        std::string input;
        std::vector<unsigned char> data;
        int polygons = 0;
        Vec3 bmin, bmax;
    };
    static constexpr std::size_t kBuiltKept = 4;
    std::vector<Built> built_;

    NavMeshBuildSettings settings_;
    std::unique_ptr<Mesh> mesh_;
    std::uint64_t meshVersion_ = 0;
    double lastBuildMilliseconds_ = 0;
};

}  // namespace engine
