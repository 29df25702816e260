#pragma once
// The meshes of a challenge level's props, hung under the prop's own object as one child
// "PropView": a glowing green pad with a ring for the finish area, striped wooden crates, red
// and white cones, a red barrier block, a translucent red zone, a spinning gold coin and a
// yellow pennant over a pile still to knock down. Bright and unlit where it matters, so a
// player sees at a glance where to go and what to avoid.

#include "engine/core/GameObject.h"
#include "game/match/PropLook.h"

class PropMeshes {
public:
    // Dresses the prop once; false when it was dressed already.
    static bool Dress(PropLook& look);
    // The coins turn and the pad's ring pulses; called every frame.
    static void Animate(PropLook& look, float time);
};
