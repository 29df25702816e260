// Behaviour of the match components that the match driver relies on today; each moves into
// its own source as the component is built out.

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/AIControl.h"
#include "game/match/GoalKeeper.h"
#include "game/state/GameConstants.h"

void AIControl::PlayAgent() {
    if (auto* agent = gameObject().GetComponent<engine::NavMeshAgent>()) {
        agent->SetStopped(false);
    }
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(false);
    }
}

void AIControl::SetAIDifficulty() {}

void GoalKeeper::SetMyDifficulty() {}

void GoalKeeper::SetGKDifficulty() {
    gkMoveSpeed += 0.5f;
    GameConstants::SetGKSpeed(gkMoveSpeed);
}

