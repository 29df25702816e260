#pragma once
// What a prop of a challenge level looks like: a finish area to run to, a box of a pile to shoot
// down, a cone or an obstacle to keep off, the red area the opponent must not reach, a coin to
// pick up, the flag over a pile still standing, the marker arrow over a target, or the barrier that
// closes a goal mouth. Gameplay places these objects; the match view dresses each with a mesh of
// its kind and size.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PropLook : public engine::Component {
public:
    enum class Kind { FinishArea, Box, Cone, Obstacle, RedArea, Coin, PileFlag, GoalBlock };

    Kind kind = Kind::Box;
    engine::Vec3 size{1, 1, 1};  // the prop's extent, metres
};
