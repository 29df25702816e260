/*
 * Lets the match's movement and shooting values be read, scaled onto sliders and written back
 * while it runs. Switching the panel on copies the values of the user's footballer and the keepers
 * into the fields, then into the sliders; a slider change travels the other way, from the array to
 * the fields. Both directions go through one index table, so names, fields and sliders share a
 * single order. Pausing and restarting act on the engine's time scale and scene manager directly.
 */
#include "game/match/Testing.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/match/GoalKeeper.h"
#include "game/match/PlayerController.h"
#include "game/state/GameSession.h"

const char* const Testing::kNames[kValues] = {
    "PlayerSpeed",        "PlayerSlowDownSpeed",     "PlayerRotationSpeed", "PlayerShootForce",
    "AiShootForce",       "AiMinPossessionDistance", "GkOwnSpeed",          "GkOwnRotationSpeed",
    "GkOwnShootDistance", "GkOwnShootForce",         "GkAiSpeed",           "GkAiRotationSpeed",
    "GkAiShootDistance",  "GkAiShootForce",
};

Testing* Testing::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<Testing>() : nullptr;
}

void Testing::Awake() {
    GameSession::Current().Publish(*this);
}

void Testing::Start() {
    isGamePaused = false;
    ReadValues();
}

// The index is not checked, so it must lie in 0 to kValues - 1. The order here has to match
// kNames, or a slider would move a value other than the one it is labelled with.
float* Testing::Value(int index) {
    float* const values[kValues] = {
        &PlayerSpeed,        &PlayerSlowDownSpeed,     &PlayerRotationSpeed, &PlayerShootForce,
        &AiShootForce,       &AiMinPossessionDistance, &GkOwnSpeed,          &GkOwnRotationSpeed,
        &GkOwnShootDistance, &GkOwnShootForce,         &GkAiSpeed,           &GkAiRotationSpeed,
        &GkAiShootDistance,  &GkAiShootForce,
    };
    return values[index];
}

void Testing::SetEnabled(bool on) {
    // Values are taken just on the change from off to on; a repeated call while on would otherwise
    // overwrite what the sliders have set.
    if (on && !enableTesting) {
        const engine::Engine& engine = engine::Engine::Current();
        if (const PlayerController* user = engine.FindObjectOfType<PlayerController>()) {
            PlayerSpeed = user->normalSpeed;
            PlayerSlowDownSpeed = user->slowDownSpeed;
            PlayerRotationSpeed = user->rotationSpeed;
            PlayerShootForce = user->shootForce;
        }
        // AiShootForce and AiMinPossessionDistance are read from no object and keep what the panel
        // held. With several keepers on one side, the last one found decides.
        for (const GoalKeeper* keeper : engine.FindObjectsOfType<GoalKeeper>()) {
            float* v = keeper->isPlayerGk ? &GkOwnSpeed : &GkAiSpeed;
            // Each side's four values sit side by side in the order of the sliders.
            float* const side[4] = {v,
                                    keeper->isPlayerGk ? &GkOwnRotationSpeed : &GkAiRotationSpeed,
                                    keeper->isPlayerGk ? &GkOwnShootDistance : &GkAiShootDistance,
                                    keeper->isPlayerGk ? &GkOwnShootForce : &GkAiShootForce};
            *side[0] = keeper->gkMoveSpeed;
            *side[1] = keeper->gkRotateSpeed;
            *side[2] = keeper->ballShootDistance;
            *side[3] = keeper->ballShootForce;
        }
        ReadValues();
    }
    enableTesting = on;
}

void Testing::OnVariableValueChanged() {
    for (int i = 0; i < kValues; ++i) {
        *Value(i) = sliders[static_cast<std::size_t>(i)];
    }
}

void Testing::ReadValues() {
    for (int i = 0; i < kValues; ++i) {
        const auto at = static_cast<std::size_t>(i);
        sliders[at] = *Value(i);
        // A value of 10 gives a slider up to 40; 0.1 would give 0.4 and is raised to 1, so a value
        // of 0 can still be moved.
        sliderMax[at] = std::max(1.0f, 4 * sliders[at]);
    }
}

void Testing::TogglePause() {
    isGamePaused = !isGamePaused;
    engine::Time::SetTimeScale(isGamePaused ? 0.0f : 1.0f);
}

void Testing::Restart() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
}
