/*
 * Finds the live settings through the current GameSession; a copy that fails to publish destroys
 * its object.
 */
#include "game/state/GameSettings.h"

#include "engine/core/Engine.h"
#include "game/state/GameSession.h"

GameSettings* GameSettings::instance() {
    return GameSession::Current().Instance<GameSettings>();
}

void GameSettings::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
    }
}
