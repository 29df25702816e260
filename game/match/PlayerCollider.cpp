/*
 * On contact with a collider tagged EnemyCollider, hands the ball to the referenced footballer if
 * that footballer is in the middle of a dash; other contacts change nothing.
 */
#include "game/match/PlayerCollider.h"

#include "engine/core/Log.h"
#include "game/match/PlayerController.h"

void PlayerCollider::OnCollisionEnter(const engine::Collision& collision) {
    engine::Log::Debug("PlayerCollider");
    if (collision.tag != "EnemyCollider") {
        return;
    }
    engine::Log::Debug("PlayerCollider with enemy");
    PlayerController* controller = playerController.Get();
    if (controller != nullptr && controller->isDashing) {
        engine::Log::Debug("Should own the ball");
        controller->OwnTheBall();
    }
}
