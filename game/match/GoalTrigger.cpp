/*
 * Sends solid hits and volume overlaps through one scoring routine, which plays the effect, the
 * sounds and the goal event.
 */
#include "game/match/GoalTrigger.h"

#include "game/match/GameLogic.h"

void GoalTrigger::OnCollisionEnter(const engine::Collision& collision) {
    Score(collision, false);
}

void GoalTrigger::OnTriggerEnter(const engine::Collision& other) {
    Score(other, true);
}

void GoalTrigger::Score(const engine::Collision& with, bool overlap) {
    GameLogic* logic = GameLogic::instance();
    // Checked in order, so CountGoal is asked only about the ball; a refusal ends the contact
    // without effects.
    if (with.tag != "Disc" || logic == nullptr || !logic->CountGoal(isPlayerGoal)) {
        return;
    }
    if (engine::GameObject* effect = particles.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
    if (overlap) {
        logic->events().Cue(MatchCue::GoalHit);
        logic->events().Cue(MatchCue::CrowdCheering);
    }
    logic->events().isGoal.Raise(isPlayerGoal);
}
