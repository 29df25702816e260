#pragma once
// The computer's footballer.

#include "engine/core/Component.h"

class AIControl : public engine::Component {
public:
    // Lets the navigation agent move and the body react to physics again.
    void PlayAgent();
    // One difficulty step up; stored for the next match.
    void SetAIDifficulty();
};
