#pragma once
// The stands and the crowd of one stadium at one quality level: by far the costliest of the
// arena's meshes (thousands of seats and spectators), so they are built once a run and shared
// by every match after it, and the first build runs on a worker while the match loads instead
// of in the match's first frame.

#include <vector>

#include "engine/render/Mesh.h"
#include "game/presentation/ArenaMeshes.h"

struct ArenaSeats {
    engine::MeshRef stands;
    std::vector<CrowdChunk> crowd;
};

class ArenaCache {
public:
    // What the seats are built from: the pitch's measurements, the stadium's colours, benches
    // or single seats, the share of seats taken.
    struct Ask {
        ArenaSize size;
        ArenaColours colours;
        bool benches = false;
        float density = 0.5f;
    };

    // Starts the build on a worker, unless these seats are built or being built.
    static void Prepare(const Ask& ask);
    // The seats: waited for when a worker is at them, built here when nobody asked before.
    static const ArenaSeats& Get(const Ask& ask);
    // Waits for the workers and forgets every build (the end of the run, or a test).
    static void Clear();
    static int builds();  // seats built so far, on a worker or not
};
