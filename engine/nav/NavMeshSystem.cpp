/*
 * Turns the boxes of the active NavMeshSource components into one Detour navigation mesh and
 * answers position, path and slide queries on it. A build checks the settings, gathers the boxes
 * as triangles and obstacle footprints, and compares their bytes with the few builds it remembers;
 * only new input goes through the Recast steps. The resulting tile is handed to a fresh Mesh,
 * which replaces mesh_ once everything has succeeded, while a failure drops the old mesh. Each
 * query first snaps its start to a polygon, lets Detour work from there, and CalculatePath and
 * MoveAlongSurface then read the final heights from the detailed surface. meshVersion_ advances
 * with each clear and each successful build, which tells holders of older paths that they are
 * stale.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

// Owns both Detour objects, so an early return in Build cleans up a half-made mesh by destroying
// it. The query keeps a pointer to nav, hence it is freed first. Copying is deleted because two
// copies would free the same objects.
struct NavMeshSystem::Mesh {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    Vec3 bmin, bmax;
    int polygons = 0;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
};

namespace {

// When a route needs more polygons than this, findPath keeps its first part. CalculatePath notices
// that the last polygon is not the goal's and reports the path as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 32;
// Size of the node pool of the query's search. A search that runs out of nodes ends with the best
// partial route found so far.
constexpr int kQueryNodes = 2048;
// Set on polygons in BuildTile and demanded by the filter in Build; the two must agree or the
// queries find nothing.
constexpr unsigned short kWalkFlag = 1;
// That is 16,777,216 columns, or a square of about 614 m a side at the default 0.15 m cell size.
constexpr long long kMaxCells = 4096LL * 4096LL;  // refuse grids that would eat the memory

// --------------------------------------------------------------- build input

struct Obstacle {
    std::vector<float> footprint;  // convex, xyz per vertex (y unused)
    float ymin, ymax;
};

// Geometry in world space. verts holds three floats per vertex and tris three vertex indices per
// triangle; obstacles stay out of both and are applied later as areas.
struct BuildInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<Obstacle> obstacles;
    float groundY = 0;  // top of the largest walkable source: the grid is aligned to it
    // Starts below any real area, so the first walkable box sets the ground even if its top has no
    // area.
    float groundArea = -1;
};

void PushVertex(std::vector<float>& out, Vec3 v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

// Boxes are wound so every face's normal points out of the box, which is how Recast tells a
// top (walkable if flat enough) from sides and bottoms.
void AddWalkableBox(BuildInput& in, const std::array<Vec3, 8>& c) {
    // Mean of the eight corners, each weighted 1/8. It serves as the inside point from which a
    // face's outward direction is measured.
    Vec3 centre;
    for (const Vec3& v : c) {
        centre += v * 0.125f;
    }
    // Face indices count from 0 within one box, so they are shifted by the vertices already
    // stored: the second box starts at 8.
    const int base = static_cast<int>(in.verts.size() / 3);
    for (const Vec3& v : c) {
        PushVertex(in.verts, v);
    }
    // One upright edge is enough to test, since a transformed box keeps its four upright edges
    // equal and parallel. A flat box gets only its two top triangles: its sides have no area, and
    // its centre lies in the plane, so it gives no outward direction and up is used instead.
    const bool flat = Distance(c[0], c[4]) < 1e-5f;
    static constexpr int kFaces[12][3] = {{4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                                          {3, 0, 4}, {3, 4, 7}, {0, 1, 2}, {0, 2, 3}};
    auto at = [&c](int i) { return c[static_cast<std::size_t>(i)]; };
    for (int f = 0; f < (flat ? 2 : 12); ++f) {
        int a = kFaces[f][0], b = kFaces[f][1], d = kFaces[f][2];
        // The winding is tested for each triangle rather than trusted from the table, because a
        // mirroring scale turns it round. If the normal points inward, swapping two corners flips
        // it.
        const Vec3 n = Cross(at(b) - at(a), at(d) - at(a));
        const Vec3 out = flat ? Vec3::Up() : (at(a) + at(b) + at(d)) / 3.0f - centre;
        if (Dot(n, out) < 0) {
            std::swap(b, d);
        }
        in.tris.insert(in.tris.end(), {base + a, base + b, base + d});
    }
    // The largest walkable top is the ground the agents mostly stand on.
    const float area = Cross(c[5] - c[4], c[7] - c[4]).Length();
    if (area > in.groundArea) {
        in.groundArea = area;
        in.groundY = std::max({c[4].y, c[5].y, c[6].y, c[7].y});
    }
}

// Footprint of any box pose: the convex hull of its corners seen from above.
void AddObstacle(BuildInput& in, const std::array<Vec3, 8>& c) {
    // Monotone chain hull: with the points sorted by x, then z, one pass from left to right makes
    // one side of the outline and a pass back makes the other.
    std::vector<Vec3> pts(c.begin(), c.end());
    std::sort(pts.begin(), pts.end(),
              [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn one way in the xz plane, negative for the other way, zero when
    // they lie on a line or coincide.
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Dropping zero turns as well removes collinear and repeated points. An upright box has
        // its top corners right above its bottom ones, so its eight points leave a hull of four.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // lower is fixed at the size of the first chain plus one, so the pass back can't remove points
    // of that chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) {
            --k;
        }
        hull[k++] = pts[i - 1];
    }
    // The pass back ends on the starting point, which is then stored twice; the last entry is cut
    // off.
    hull.resize(k > 0 ? k - 1 : 0);
    // A box that looks like a line or a point from above encloses no area, so it carves no hole.
    if (hull.size() < 3) {
        return;
    }
    Obstacle o;
    // The height range comes from all eight corners, as a rotated box may have its lowest or
    // highest point at any of them.
    o.ymin = c[0].y;
    o.ymax = c[0].y;
    for (const Vec3& v : c) {
        o.ymin = std::min(o.ymin, v.y);
        o.ymax = std::max(o.ymax, v.y);
    }
    for (const Vec3& v : hull) {
        PushVertex(o.footprint, v);
    }
    in.obstacles.push_back(std::move(o));
}

// Collects the input in the order ActiveSources returns it. That order ends up in the key made by
// InputKey, so the same boxes in another order count as new input.
BuildInput Gather() {
    BuildInput in;
    for (NavMeshSource* source : NavMeshSource::ActiveSources()) {
        const auto corners = source->WorldCorners();
        // One NaN or infinite corner would spoil the bounds of the whole grid, so the source is
        // skipped and the others still build.
        const bool finite = std::all_of(corners.begin(), corners.end(), [](Vec3 v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        });
        if (!finite) {
            Log::Error(Str("NavMeshSource on '", source->gameObject().name(),
                           "' has a non-finite pose and is left out of the navigation mesh"));
            continue;
        }
        if (source->kind() == NavMeshSourceKind::Walkable) {
            AddWalkableBox(in, corners);
        } else {
            AddObstacle(in, corners);
        }
    }
    return in;
}

// --------------------------------------------------------------- Recast pipeline

// Recast reports through its context; the first error goes into our one log line.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    // Later errors are often consequences of the first, so only the first is kept; BuildTile's
    // fail adds it in brackets after the name of the step.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) {
            firstError.assign(msg, static_cast<std::size_t>(std::max(0, len)));
        }
    }
};

// Deleter with the Recast free function as a template argument. It carries no state, and every
// early return in BuildTile releases what was allocated up to there.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Returns the reason for a refusal, or an empty string when the settings can be used. Each value
// is tested for being finite first, because comparisons with NaN are false and would let it pass.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(s.cellSize) || s.cellSize <= 0.001f)
        return "cell size must be above 1 mm";
    if (bad(s.cellHeight) || s.cellHeight <= 0.001f)
        return "cell height must be above 1 mm";
    if (bad(s.agentRadius) || s.agentRadius < 0)
        return "agent radius must not be negative";
    // Keeps walkableHeight in BuildTile at three cells or more, the least Recast works with.
    if (bad(s.agentHeight) || s.agentHeight < 3 * s.cellHeight) {
        return "agent height must be at least three cell heights";
    }
    if (bad(s.maxClimb) || s.maxClimb < 0)
        return "max climb must not be negative";
    if (bad(s.maxSlope) || s.maxSlope < 0 || s.maxSlope >= 90) {
        return "max slope must be within [0, 90) degrees";
    }
    if (std::ceil(s.agentRadius / s.cellSize) >= 255)
        return "agent radius is too many cells";
    return {};
}

struct TileData {
    unsigned char* data = nullptr;  // owned by the caller (dtFree) until a mesh takes it
    int size = 0;
    int polygons = 0;
    Vec3 bmin, bmax;
};

// Runs the Recast steps in their required order and packs the result into one Detour tile. out is
// filled only at the end, so after a failure there is no data for the caller to free; why then
// names the step.
bool BuildTile(const NavMeshBuildSettings& s, const BuildInput& in, TileData& out,
               std::string& why) {
    BuildContext ctx;
    auto fail = [&](const char* step) {
        why = step;
        if (!ctx.firstError.empty()) {
            why += " (" + ctx.firstError + ")";
        }
        return false;
    };

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding goes to the cautious side: clearance and radius up, climb down. The defaults give
    // 36 cells of height (1.8 / 0.05), 8 of climb (0.4 / 0.05) and 2 of radius (0.3 / 0.15).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.1f;
    // Both limits count cells. At 0.15 m a cell covers 0.0225 square metres, so an isolated region
    // under 64 cells (1.44 square metres) is dropped, and one under 400 cells (9 square metres) is
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    const int nverts = static_cast<int>(in.verts.size() / 3);
    const int ntris = static_cast<int>(in.tris.size() / 3);
    // Only walkable vertices set the bounds; an obstacle outside them does not enlarge the grid.
    rcCalcBounds(in.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Put the ground exactly on a voxel top (a hair above it), so agents stand at its true
    // height instead of up to one cell height above it.
    cfg.bmin[1] -= cfg.ch;
    // For a flat ground at 0 with 0.05 m cells the floor was just lowered to -0.05, so steps is 1
    // and the floor becomes -0.0495. The ground then lies 0.99 cells up, rounds to one full cell,
    // and its voxel top is at 0.0005. Lowering by one cell beforehand keeps the grid's floor below
    // the lowest vertex after this shift.
    const float steps = std::ceil((in.groundY - cfg.bmin[1]) / cfg.ch);
    cfg.bmin[1] = in.groundY - (steps - 0.01f) * cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to whole cells, so a source only 0.05 m wide at a cell size of 0.15
    // m gets a width of 0.
    if (cfg.width <= 0 || cfg.height <= 0) {
        return fail("the walkable sources cover no cell");
    }
    // Widened to long long before multiplying, as the product of two large int sizes could
    // overflow.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        return fail("the walkable area is too large for the cell size");
    }

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("heightfield allocation failed");
    }
    // The marking call only raises triangles that are flat enough and leaves the rest as they are,
    // so they must start as unwalkable. Steep faces are still rasterized and take up space.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nverts, in.tris.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, in.tris.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb)) {
        return fail("rasterizing the walkable sources failed");
    }
    // No ledge filter: the erosion below already keeps the agent radius from every drop, and
    // the filter would take one more cell off each edge of the pitch.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Must follow the step filter above: that one makes a span walkable when it is a small step up
    // from walkable ground, and could bring back spans removed here for lack of headroom.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compacting the heightfield failed");
    }
    // The compact form holds all that the later steps need, so the larger grid is released early
    // to keep peak memory down.
    solid.reset();

    // Obstacles go in before the erosion, which then widens each hole by the agent radius.
    // A floor is blocked when an obstacle reaches into the agent's body above it.
    for (const Obstacle& o : in.obstacles) {
        // With the default agent, a bar from 2.0 to 2.2 m blocks floors between 0.2 and 2.3 m.
        // Ground at 0 stays open and agents pass beneath it. The two cells added on top also catch
        // a floor level with the obstacle's top.
        rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3),
                             o.ymin - s.agentHeight, o.ymax + 2 * cfg.ch, RC_NULL_AREA, *chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return fail("eroding the walkable area failed");
    }
    // The watershed partition in rcBuildRegions reads the distance field, so that has to be built
    // first.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("building regions failed");
    }
    ContoursPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("building contours failed");
    }
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("building polygons failed");
    }
    // An empty mesh is no error to Recast. It happens, for example, when a strip is narrower than
    // twice the agent radius.
    if (pmesh->npolys == 0) {
        return fail("nothing walkable is left once the agent radius is kept from the edges");
    }
    // The polygons alone only approximate the heights; this finer surface is what SurfaceY reads
    // later.
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return fail("building the height detail failed");
    }
    // Recast leaves the flags at zero, and the query filter skips polygons that share no flag with
    // its include mask.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // params only borrows the arrays of pmesh and dmesh. dtCreateNavMeshData copies them into one
    // block of its own, so both may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        return fail("creating the navigation data failed");
    }
    out.polygons = pmesh->npolys;
    out.bmin = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    out.bmax = {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
    return true;
}

// --------------------------------------------------------------- query helpers

Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

// ------------------------------------------------------------------ system

NavMeshSystem::NavMeshSystem(NavMeshBuildSettings settings) : settings_(settings) {}
// Defined here, where Mesh is a complete type, because the unique_ptr member must be able to
// delete it.
NavMeshSystem::~NavMeshSystem() = default;

// Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. With no corner or just one the loop does not
// run and the result is 0.
float NavPath::Length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        total += Distance(corners[i - 1], corners[i]);
    }
    return total;
}

bool NavMeshSystem::hasMesh() const {
    return mesh_ != nullptr;
}
int NavMeshSystem::polygonCount() const {
    return mesh_ ? mesh_->polygons : 0;
}

// The version advances even if there was no mesh. The remembered builds in built_ stay, so a later
// Build with the same input can still reuse them.
void NavMeshSystem::Clear() {
    mesh_.reset();
    ++meshVersion_;
}

namespace {

// Copies raw memory, so T must be a plain type without padding or pointers.
template <class T>
void Append(std::string& key, const T* data, std::size_t count) {
    key.append(reinterpret_cast<const char*>(data), count * sizeof(T));
}

// Everything a build is made from, byte for byte.
std::string InputKey(const NavMeshBuildSettings& s, const BuildInput& in) {
    std::string key;
    const float numbers[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight,
                             s.maxClimb, s.maxSlope,   in.groundY,    in.groundArea};
    Append(key, numbers, std::size(numbers));
    const std::size_t sizes[] = {in.verts.size(), in.tris.size(), in.obstacles.size()};
    Append(key, sizes, std::size(sizes));
    Append(key, in.verts.data(), in.verts.size());
    Append(key, in.tris.data(), in.tris.size());
    for (const Obstacle& o : in.obstacles) {
        const std::size_t n = o.footprint.size();
        Append(key, &n, 1);
        Append(key, o.footprint.data(), n);
        Append(key, &o.ymin, 1);
        Append(key, &o.ymax, 1);
    }
    return key;
}

}  // namespace

// Every failure goes through the failed lambda, which clears the old mesh, logs once and returns
// false. Agents therefore never keep walking on a mesh that no longer fits the scene.
bool NavMeshSystem::Build() {
    const auto start = std::chrono::steady_clock::now();
    auto failed = [this](const std::string& why) {
        Clear();
        Log::Error("navigation mesh not built: " + why);
        return false;
    };
    if (std::string why = CheckSettings(settings_); !why.empty()) {
        return failed(why);
    }
    const BuildInput input = Gather();
    // Only walkable boxes add triangles, so a scene with nothing but obstacles ends here.
    if (input.tris.empty()) {
        return failed("no active walkable NavMeshSource");
    }
    TileData tile;
    std::string key = InputKey(settings_, input);
    const auto kept =
        std::find_if(built_.begin(), built_.end(), [&](const Built& b) { return b.input == key; });
    if (kept != built_.end()) {
        tile.size = static_cast<int>(kept->data.size());
        // The mesh gets its own copy because it later releases the block with dtFree and Detour
        // writes polygon links into it. The remembered bytes must stay unchanged for the next
        // reuse.
        tile.data = static_cast<unsigned char*>(dtAlloc(kept->data.size(), DT_ALLOC_PERM));
        if (tile.data == nullptr) {
            return failed("out of memory");
        }
        std::memcpy(tile.data, kept->data.data(), kept->data.size());
        tile.polygons = kept->polygons;
        tile.bmin = kept->bmin;
        tile.bmax = kept->bmax;
    } else {
        std::string why;
        if (!BuildTile(settings_, input, tile, why)) {
            return failed(why);
        }
        // Drops the entry that was built first, not the one used least recently: a reuse does not
        // move an entry. With room for four, the fifth different input pushes out the first.
        if (built_.size() >= kBuiltKept) {
            built_.erase(built_.begin());
        }
        // The copy is taken before init below, while the tile is still as it was created.
        built_.push_back({std::move(key),
                          std::vector<unsigned char>(tile.data, tile.data + tile.size),
                          tile.polygons, tile.bmin, tile.bmax});
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->nav = dtAllocNavMesh();
    if (mesh->nav == nullptr) {
        dtFree(tile.data);
        return failed("out of memory");
    }
    // With DT_TILE_FREE_DATA the mesh owns the data once it has taken it; a refused tile is
    // still ours to free.
    if (dtStatusFailed(mesh->nav->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
        dtFree(tile.data);
        return failed("the navigation data was refused");
    }
    mesh->query = dtAllocNavMeshQuery();
    // From here on the mesh owns the tile, so leaving frees it through Mesh's destructor; a dtFree
    // here would free it twice.
    if (mesh->query == nullptr || dtStatusFailed(mesh->query->init(mesh->nav, kQueryNodes))) {
        return failed("the path query could not start");
    }
    mesh->filter.setIncludeFlags(kWalkFlag);
    mesh->filter.setExcludeFlags(0);
    mesh->bmin = tile.bmin;
    mesh->bmax = tile.bmax;
    mesh->polygons = tile.polygons;
    // The old mesh is released only now that the new one is ready for queries.
    mesh_ = std::move(mesh);
    ++meshVersion_;
    lastBuildMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Debug(Str("navigation mesh: ", mesh_->polygons, " polygons from ", input.tris.size() / 3,
                   " triangles and ", input.obstacles.size(), " obstacles in ",
                   lastBuildMilliseconds_, " ms"));
    return true;
}

void NavMeshSystem::SceneLoaded(std::string_view name) {
    if (NavMeshSource::ActiveSources().empty()) {
        // Without a mesh there is nothing to invalidate, so the version stays put when one menu
        // scene follows another.
        if (mesh_) {
            Clear();
        }
        Log::Debug(Str("scene '", name, "' has no navigation sources"));
        return;
    }
    Build();
}

// ------------------------------------------------------------------ queries

namespace {

// Returns 0 when no polygon is found and leaves nearest untouched. Detour treats an empty search
// box as success, hence the extra test of ref. The box selects polygons by their bounds, so the
// point found may lie outside it.
dtPolyRef Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 point,
                  Vec3 halfExtents, Vec3& nearest) {
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float found[3];
    if (dtStatusFailed(query.findNearestPoly(centre, extents, &filter, &ref, found)) || ref == 0) {
        return 0;
    }
    nearest = ToVec(found);
    return ref;
}

// Height of the detailed surface under p on polygon ref (p is on or at the edge of it).
float SurfaceY(const dtNavMeshQuery& query, dtPolyRef ref, Vec3 p) {
    const float pos[3] = {p.x, p.y, p.z};
    float closest[3];
    if (dtStatusFailed(query.closestPointOnPoly(ref, pos, closest, nullptr))) {
        return p.y;
    }
    return closest[1];
}

// How far from the mesh a start point may be: about a metre, and an agent's height up or down.
Vec3 StartReach(const NavMeshBuildSettings& s) {
    return {1.0f, s.agentHeight, 1.0f};
}

}  // namespace

bool NavMeshSystem::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    if (!mesh_ || !std::isfinite(maxDistance) || maxDistance < 0) {
        return false;
    }
    // A maxDistance of 0 is allowed and asks whether the point is on the surface; the box still
    // needs some thickness to touch a polygon.
    const float reach = std::max(maxDistance, 1e-3f);
    Vec3 nearest;
    if (Nearest(*mesh_->query, mesh_->filter, point, {reach, reach, reach}, nearest) == 0) {
        return false;
    }
    // The search box reaches farther at its corners than the radius asked for. With a maxDistance
    // of 1, a point 0.9 m away in both x and z is found but lies 1.27 m off and is refused.
    const float distance = Distance(point, nearest);
    if (distance > maxDistance + 1e-4f) {
        return false;
    }
    hit = {true, nearest, distance};
    return true;
}

// The path is cleared first and filled only after the last check, so each return of false leaves
// it as PathInvalid without corners.
bool NavMeshSystem::CalculatePath(Vec3 from, Vec3 to, NavPath& path) const {
    path.Clear();
    if (!mesh_) {
        return false;
    }
    const Mesh& m = *mesh_;
    Vec3 start, end;
    const dtPolyRef startRef = Nearest(*m.query, m.filter, from, StartReach(settings_), start);
    // The end is searched for over the whole mesh: a far-off goal still gets the nearest
    // reachable point.
    const Vec3 reach{
        std::max(std::abs(to.x - m.bmin.x), std::abs(to.x - m.bmax.x)) + 1,
        std::max(std::abs(to.y - m.bmin.y), std::abs(to.y - m.bmax.y)) + settings_.agentHeight,
        std::max(std::abs(to.z - m.bmin.z), std::abs(to.z - m.bmax.z)) + 1};
    // The half extents run from the goal to the farther side of the mesh, plus a margin. For a
    // mesh from -50 to 50 in x and a goal at 200 that is 250 + 1, enough to cover all of it.
    const dtPolyRef endRef = Nearest(*m.query, m.filter, to, reach, end);
    if (startRef == 0 || endRef == 0) {
        return false;
    }

    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    const dtStatus found =
        m.query->findPath(startRef, endRef, s, e, &m.filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(found) || count == 0) {
        return false;
    }
    // When the goal's polygon can't be reached, findPath ends at the one closest to it. The end
    // point is then moved onto that polygon, so that the straight path finishes inside the
    // corridor it is given.
    const dtPolyRef last = polys[count - 1];
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || last != endRef;
    if (last != endRef) {
        float clamped[3];
        m.query->closestPointOnPoly(last, e, clamped, nullptr);
        std::copy(clamped, clamped + 3, e);
    }
    // A goal outside the walkable surface is reported as partial even when its nearest
    // point is reachable: the agent cannot get to where it was sent.
    const float dx = to.x - end.x, dz = to.z - end.z;
    // A small offset is accepted, as the mesh outline is only accurate to about a cell. With the
    // defaults a goal 0.1 m beyond the edge is still complete, one 0.5 m beyond it is partial.
    if (std::sqrt(dx * dx + dz * dz) > std::max(settings_.cellSize, 0.05f) ||
        std::abs(to.y - end.y) > settings_.agentHeight) {
        partial = true;
    }

    float points[kMaxCorners * 3];
    dtPolyRef refs[kMaxCorners];
    int corners = 0;
    // Pulls the polygon corridor tight into corner points. refs names the polygon entered at each
    // corner and is 0 for the end point, which is why the loop below falls back to last.
    if (dtStatusFailed(m.query->findStraightPath(s, e, polys, count, points, nullptr, refs,
                                                 &corners, kMaxCorners)) ||
        corners == 0) {
        return false;
    }
    path.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        Vec3 p = ToVec(points + 3 * i);
        // Portal corners carry the coarse polygon height; read the detailed surface instead.
        p.y = SurfaceY(*m.query, refs[i] != 0 ? refs[i] : last, p);
        path.corners.push_back(p);
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// result is written only on success, so a caller's old value survives a return of false. Unlike
// CalculatePath, this looks only at the neighbourhood of the start and does not route around
// obstacles.
bool NavMeshSystem::MoveAlongSurface(Vec3 from, Vec3 to, Vec3& result) const {
    if (!mesh_) {
        return false;
    }
    const Mesh& m = *mesh_;
    Vec3 start;
    const dtPolyRef startRef = Nearest(*m.query, m.filter, from, StartReach(settings_), start);
    if (startRef == 0) {
        return false;
    }
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {to.x, start.y, to.z};  // the slide is planar; height comes after
    float moved[3];
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(startRef, s, e, &m.filter, moved, visited,
                                                 &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        return false;
    }
    result = ToVec(moved);
    // Detour does not project the slid point onto the surface. visited is ordered from the start
    // polygon onward, so its last entry is the polygon to read the height from.
    result.y = SurfaceY(*m.query, visited[visitedCount - 1], result);
    return true;
}

}  // namespace engine
