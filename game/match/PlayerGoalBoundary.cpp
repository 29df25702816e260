/*
 * Announces its object on enable, and only when someone is already listening.
 */
#include "game/match/PlayerGoalBoundary.h"

void PlayerGoalBoundary::OnEnable() {
    if (!getPlayerGoal.Empty()) {
        getPlayerGoal.Raise(&gameObject());
    }
}
