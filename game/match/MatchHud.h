#pragma once
// The match HUD as an interface tree on a 1920 x 1080 canvas: joystick bottom left, shoot and
// slide buttons bottom right, pause top right, the scoreboard with flags and the clock at the
// top, the countdown, extra-time label and splash in the middle, field power-up buttons on
// the right edge, the power cards along the bottom between the joystick and the buttons, the
// camera button beside pause.

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CoachingHud;
class HudButtonListener;

struct MatchHudParts {
    HudButtonListener* hud = nullptr;
    engine::Text* timerText = nullptr;  // the kick-off countdown
    engine::GameObject* flagHolder = nullptr;
    engine::Image* playerFlag = nullptr;
    engine::Image* opponentFlag = nullptr;
    engine::Text* playerCountryText = nullptr;
    engine::Text* opponentCountryText = nullptr;
    engine::Text* playerNameText = nullptr;
    engine::Text* opponentNameText = nullptr;
    engine::GameObject* cardHolder = nullptr;  // the power cards, side by side
    engine::GameObject* cameraBtn = nullptr;   // cycles the camera viewpoints
    engine::Text* camNumber = nullptr;         // the viewpoint's number on that button
    CoachingHud* coaching = nullptr;           // hint hands, gauges, instructions
};

class MatchHud {
public:
    static MatchHudParts Build();
};
