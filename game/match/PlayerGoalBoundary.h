#pragma once
// Marks the user's goal. Announces its object with the match's getPlayerGoal each time it is
// enabled, for whoever wants to aim at the user's goal without asking the match driver
// (nobody in a match does).

#include "engine/core/Component.h"

class PlayerGoalBoundary : public engine::Component {
protected:
    void OnEnable() override;
};
