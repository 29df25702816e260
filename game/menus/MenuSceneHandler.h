#pragma once
// In the "Menus" scene: each time the scene starts (after a match too) it decides which screen
// the player comes back to: the main menu after a match, the versus menu after the tutorial,
// the power shop after a challenge match, team selection for a new tournament.

#include "engine/core/Component.h"

class MenuSceneHandler : public engine::Component {
protected:
    // Runs once per load of the scene, after every object of it woke.
    void Start() override;
};
