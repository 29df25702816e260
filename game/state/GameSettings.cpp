/*
 * Keeps the first live settings object and destroys later ones' game objects.
 */
#include "game/state/GameSettings.h"

#include "engine/core/Engine.h"

void GameSettings::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}
