/*
 * Hands its own object to getPlayerGoal's listeners on each enable, if there are some.
 */
#include "game/match/PlayerGoalBoundary.h"

#include "game/match/MatchEvents.h"

void PlayerGoalBoundary::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of();
        events != nullptr && !events->getPlayerGoal.Empty()) {
        events->getPlayerGoal.Raise(&gameObject());
    }
}
