#pragma once
// The challenge's own pieces of the match HUD: the objective panel over a dimming cover with its
// Continue button, the button that reopens it, the attempt counter, the instruction and card
// instruction panels, the hint hands with their filling rings over the shoot and slide
// buttons, the hand pointing at the power card, the fade to black between attempts, the marker
// arrow over a target on the pitch and the barriers that close the goal mouths. Built once,
// under the match HUD's canvas, and handed to the controller.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ChallengeController;

// A fade over the whole screen, told "TurnOn" (to black) and "TurnOff" (clear); in real time,
// so it runs while the game's time stands still.
class ScreenFade : public engine::Component {
public:
    float seconds = 0.4f;
    void SetTrigger(const char* trigger);
    bool dark() const { return target_ > 0.5f; }

protected:
    void Update() override;

private:
    float target_ = 0;
};

// A ring filling again and again over a button: hold it this long.
class FillHint : public engine::Component {
public:
    float seconds = 1.2f;
    bool playing = false;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};

// A gentle bob and pulse for a hint hand, in real time.
class HintPulse : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    float baseY_ = 0;
};

class ChallengeHud {
public:
    // Builds the pieces under hudRoot (the match HUD's canvas) and the goal barriers on the
    // pitch, and sets the controller's references.
    static void Build(ChallengeController& controller, engine::GameObject& hudRoot);
};
