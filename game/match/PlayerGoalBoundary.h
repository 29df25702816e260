#pragma once
// Marks the user's goal. Announces its object each time it is enabled, for whoever wants to
// aim at the user's goal without asking the match driver (nobody in a match does).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class PlayerGoalBoundary : public engine::Component {
public:
    static inline engine::Event<engine::GameObject*> getPlayerGoal;

protected:
    void OnEnable() override;
};
