#pragma once
// The static geometry of the match arena, built once per match from the pitch's measurements
// and the stadium's colours: turf, markings, run-off and boards, goal frames and nets, stands,
// crowd and floodlight towers. Each builder merges its many parts into one mesh, so the whole
// arena is a few dozen draws however many seats and spectators it has.
//
// Axes: the pitch runs along x (goals at x = +-length/2), across z, the turf top at y = 0.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Mesh.h"
#include "game/state/Catalog.h"

class PitchLook;

struct ArenaSize {
    float length = 18, width = 11;
    float wallHeight = 1.2f, wallThickness = 0.4f;
    float goalMouthWidth = 3.6f, goalHeight = 1.6f, goalDepth = 1.1f, postThickness = 0.12f;
    static ArenaSize From(const PitchLook& look);
};

// What a stadium looks like, with defaults for a stadium the catalog does not know.
struct ArenaColours {
    std::vector<engine::Colour> grass{{0.30f, 0.62f, 0.22f, 1}, {0.25f, 0.53f, 0.18f, 1}};
    engine::Colour stand{0.55f, 0.57f, 0.62f, 1};
    std::vector<engine::Colour> seats{{0.85f, 0.15f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    engine::Colour sky{0.45f, 0.66f, 0.90f, 1};
    bool lights = false;
    TimeOfDay time = TimeOfDay::Day;
    bool roof = false;
    engine::Colour trim{0.92f, 0.92f, 0.9f, 1};
    static ArenaColours ForStadium(int index);
};

// One section of the crowd: its mesh and where it sits, so the view can bob it on its own.
struct CrowdChunk {
    engine::MeshRef mesh;
    engine::Vec3 centre;
};

class ArenaMeshes {
public:
    // Turf (texture coordinates 0..1 over the playing area; paint it with mowing stripes).
    static engine::MeshRef Turf(const ArenaSize& size);
    // Run-off strip round the turf, out to the stands, darker grass.
    static engine::MeshRef RunOff(const ArenaSize& size, engine::Colour colour);
    // Touchlines, goal lines, halfway line, centre circle and spot, boxes and goal areas.
    static engine::MeshRef Lines(const ArenaSize& size);
    // The boards with advertising panels along their inner faces.
    static engine::MeshRef Boards(const ArenaSize& size);
    // One goal in its own space: the goal line at x = 0, the net towards +x * end.
    static engine::MeshRef GoalFrame(const ArenaSize& size, float end);
    static engine::MeshRef GoalNet(const ArenaSize& size, float end);
    // Tiered concrete and seats round the pitch; with benches, the seats of each colour band in
    // a row are one long bench (a tenth of the triangles, for the cheaper quality levels).
    static engine::MeshRef Stands(const ArenaSize& size, const ArenaColours& colours,
                                  bool benches = false);
    // Roofs over the back rows of the far and end stands, on posts (none over the near stand,
    // which would stand between the camera and the pitch).
    static engine::MeshRef Roofs(const ArenaSize& size, const ArenaColours& colours);
    // The fascia strips along the front of every stand and the edges of the roofs: painted by
    // day, lit after dark.
    static engine::MeshRef Trim(const ArenaSize& size, const ArenaColours& colours);
    // Spectators in the seats, split into sections; density 0..1 of the seats taken. Half of
    // them wear the home colours (empty: every shirt from the mixed palette).
    static std::vector<CrowdChunk> Crowd(const ArenaSize& size, float density, unsigned seed,
                                         const std::vector<engine::Colour>& home = {});
    // Four towers at the corners with lamp banks (the lamps lit by the renderer's emissive).
    static engine::MeshRef FloodlightTowers(const ArenaSize& size);
    static engine::MeshRef FloodlightLamps(const ArenaSize& size);
    static std::vector<engine::Vec3> FloodlightPositions(const ArenaSize& size);

    // Rows of the stands and how far they start from the pitch, shared by stands and crowd.
    static constexpr int kRows = 12;
    static constexpr float kRowDepth = 0.8f;
    static constexpr float kRowRise = 0.42f;
    static constexpr float kSeatPitch = 0.55f;
};
