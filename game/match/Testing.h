#pragma once
// The tuning panel's values: while enableTesting is set, the user's footballer and both keepers
// take their movement values from here every frame, so a change acts on the running match at
// once. The match scene has one, off; the diagnostics overlay shows it and moves its sliders.

#include <array>

#include "engine/core/Component.h"

class Testing : public engine::Component {
public:
    // The live panel, or nullptr (no match scene).
    static Testing* instance();

    bool enableTesting = false;
    bool isGamePaused = false;
    bool isSettingsOpen = false;

    // The fourteen values, in this order, and the sliders that set them.
    float PlayerSpeed = 2, PlayerSlowDownSpeed = 0.4f, PlayerRotationSpeed = 1,
          PlayerShootForce = 10;
    float AiShootForce = 11, AiMinPossessionDistance = 0;
    float GkOwnSpeed = 10, GkOwnRotationSpeed = 8, GkOwnShootDistance = 1, GkOwnShootForce = 8;
    float GkAiSpeed = 10, GkAiRotationSpeed = 8, GkAiShootDistance = 1, GkAiShootForce = 8;
    static constexpr int kValues = 14;
    std::array<float, kValues> sliders{};
    // Each slider runs from 0 to four times the value it was read at (at least 1).
    std::array<float, kValues> sliderMax{};
    static const char* const kNames[kValues];

    // Turning it on first takes the values the match runs with from the user's footballer and
    // the keepers, so nothing jumps until a slider moves.
    void SetEnabled(bool on);
    // Copies the sliders into the values, in the order above.
    void OnVariableValueChanged();
    // The values into the sliders (what the match runs with, before any is moved).
    void ReadValues();
    // Paused: time stands still and the button offers "Resume"; running: "Pause".
    void TogglePause();
    const char* PauseResumeText() const { return isGamePaused ? "Resume" : "Pause"; }
    void ToggleSettings() { isSettingsOpen = !isSettingsOpen; }
    // Loads the active scene again.
    void Restart();

protected:
    void Awake() override;
    // Starts unpaused, with the sliders read.
    void Start() override;

private:
    float* Value(int index);
};
