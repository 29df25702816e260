#pragma once
// The templates of the power game: the effects ("Vfx/Ice", "Vfx/Magnet", "Vfx/Dizzy",
// "Vfx/BallFire", "Vfx/Shield", "Vfx/Tornado", "Vfx/Bomb", "Vfx/Confetti"), the field pick-ups
// ("PowerUps/FreezePlayer", "PowerUps/FreezeGK", "PowerUps/Dash") and the HUD card
// ("UI/PowerCard").

class PowerTemplates {
public:
    static void Register();

    static constexpr float kPickUpRadius = 0.45f;
};
