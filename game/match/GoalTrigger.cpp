/*
 * Both contact callbacks feed Score, which ignores anything but the ball in play, then updates the
 * HUD, restarts the particles and raises the goal event last.
 */
#include "game/match/GoalTrigger.h"

#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/presentation/GameSFX.h"

void GoalTrigger::OnCollisionEnter(const engine::Collision& collision) {
    Score(collision, false);
}

void GoalTrigger::OnTriggerEnter(const engine::Collision& other) {
    Score(other, true);
}

void GoalTrigger::Score(const engine::Collision& with, bool overlap) {
    if (with.tag != "Disc" || !GameLogic::isPlayingGame) {
        return;
    }
    // Cleared before anything else runs, so a second contact with the same goal returns above.
    GameLogic::isPlayingGame = false;
    if (HudButtonListener* hud = HudButtonListener::instance.Get()) {
        hud->IncrementGoal(isPlayerGoal);
    }
    if (engine::GameObject* effect = particles.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
    // Only the trigger volume plays these sounds; a net hit does not.
    if (overlap) {
        GameSFX::GoalHitAudio();
        GameSFX::CrowdCheeringSound();
    }
    GameLogic::isGoal.Raise(isPlayerGoal);
}
