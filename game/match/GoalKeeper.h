#pragma once
// A goalkeeper on its goal line.

#include "engine/core/Component.h"

class GoalKeeper : public engine::Component {
public:
    float gkMoveSpeed = 10.0f;
    bool isPlayerGk = false;

    bool Goal() const { return goal; }
    void SetGoal(bool value) { goal = value; }

    // Rolls the keeper's confusion for the coming shot.
    void SetMyDifficulty();
    // One difficulty step up for the computer's keeper; stored for the next match.
    void SetGKDifficulty();

protected:
    bool goal = false;
};
