#pragma once
// The challenge's own pieces of the match HUD: the objective panel over a dimming cover with its
// Continue button, the button that reopens it, the attempt counter, the card instruction panel,
// the fade to black between attempts and the barriers that close the goal mouths. Built once,
// under the match HUD's canvas, and handed to the controller. (The hint hands, fill hints,
// gauges, instruction panel and marker arrow are the coaching layer's, shared with the
// tutorial.)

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

class ChallengeHud {
public:
    // Builds the pieces under hudRoot (the match HUD's canvas) and the goal barriers on the
    // pitch, and sets the controller's references.
    static void Build(ChallengeController& controller, engine::GameObject& hudRoot);
};
