#pragma once
// Per-scene settings of a match; the first live one is `instance`.

#include "engine/core/Component.h"

class GameSettings : public engine::Component {
public:
    static GameSettings* instance();

    float restartTimeAfterGoal = 5.0f;

    float RestartTimeAfterGoal() const { return restartTimeAfterGoal; }
    // The pause after a goal of the live settings, 5 s when the scene has none.
    static float CurrentRestartTime() {
        const GameSettings* settings = instance();
        return settings != nullptr ? settings->restartTimeAfterGoal : 5.0f;
    }

protected:
    void Awake() override;
};
