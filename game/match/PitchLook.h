#pragma once
// The measurements of the pitch and its goals, for whoever draws them.

#include "engine/core/Component.h"

class PitchLook : public engine::Component {
public:
    float length = 18;
    float width = 11;
    float wallHeight = 1.2f;
    float goalMouthWidth = 3.6f;
    float goalHeight = 1.6f;
    float goalDepth = 1.1f;
    float postThickness = 0.12f;
};
