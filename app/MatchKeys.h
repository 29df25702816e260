#pragma once
// The keyboard and a controller in a match, played through the HUD like a finger: shoot is
// held with J or Space (pad A), slide with K or L (pad B), cards 1-4 (pad X, Y, LB, RB), the
// field power-up on E (right-stick click), the camera on C (Back), pause on Esc (Start).
//
// A key that went down and up again between two frames still counts: a held button is pressed
// for that frame and let go on the next one, so a tap shoots or slides like a short hold.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}  // namespace engine
class HudButtonListener;
class PowerCardManager;

class MatchKeys {
public:
    // Pointer ids of the keys that hold the HUD buttons, clear of the mouse, fingers and bot.
    static constexpr int kShootKeyPointer = 3000;
    static constexpr int kSlideKeyPointer = 3001;
    static constexpr int kPowerKeyPointer = 3002;

    // Once a frame, after the window's events and before the step. Without a HUD (no match)
    // it only lets go of what it held.
    void Update(engine::Engine& engine);
    // A new match: nothing held, the card set looked up again.
    void Reset();

private:
    struct KeyHold {
        engine::Ref<engine::Button> button;
        bool active = false;
    };
    void HoldButton(engine::Engine& engine, KeyHold& hold,
                    const engine::Ref<engine::GameObject>& object, bool held, int pointerId);
    void TapPowerKeys(engine::Engine& engine, HudButtonListener& hud);

    KeyHold shoot_, slide_;
    engine::Ref<PowerCardManager> cardManager_;  // the match's card set, found once per match
};
