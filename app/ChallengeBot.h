#pragma once
// Plays the challenges as a person would: it reads the objective panel and taps Continue, then
// does what the instructions ask with the on-screen joystick and the shoot and slide buttons,
// through the same pointer routing a finger uses. It sees what the screen shows: the props of
// the level, the ball, the opponent and the goal. It finds its way round the cones on a coarse
// grid of the pitch, shoots the box piles from beside them so the shot is not taken for a shot
// at goal, and slides into the opponent from close by. Where a challenge asks for a goal or a
// match it leaves the play to the match bot on the same object.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Vec2.h"

namespace engine {
class Button;
class UISystem;
}  // namespace engine
class AutoplayBot;
class ChallengeController;
class HudButtonListener;

class ChallengeBot : public engine::Component {
public:
    float readTime = 1.2f;    // real seconds spent reading the objective panel
    float slideRange = 1.2f;  // metres from the opponent at which to slide in
    float shotSpot = 2.6f;    // metres beside a pile from where it is shot at

    // Shortest way from a to b round the discs given (centre x, z and radius), as waypoints
    // ending at b; straight when nothing is in the way or no way is found.
    static std::vector<engine::Vec3> Route(engine::Vec3 a, engine::Vec3 b,
                                           const std::vector<engine::Vec3>& blocks,
                                           float halfLength, float halfWidth);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Play(ChallengeController& c, HudButtonListener& hud, engine::UISystem& ui, float dt);
    void RunTo(engine::UISystem& ui, HudButtonListener& hud, engine::Vec3 target,
               const std::vector<engine::Vec3>& blocks);
    void Steer(engine::UISystem& ui, HudButtonListener& hud, engine::Vec3 direction);
    void Hold(engine::UISystem& ui, engine::Button* button, float seconds);
    void Release(engine::UISystem& ui);
    void ShootPiles(engine::UISystem& ui, HudButtonListener& hud);
    void SlideInto(engine::UISystem& ui, HudButtonListener& hud, engine::Vec3 toward, float dt);
    void HandOver(bool toMatchBot);

    engine::Ref<engine::Button> held_;
    float holdLeft_ = 0;
    bool joystickDown_ = false;
    engine::Vec2 lastDirection_;
    float panelSeen_ = 0;
    float slideWait_ = 0;
    float routeAge_ = 0;
    engine::Vec3 routeTarget_;
    std::vector<engine::Vec3> route_;
    engine::Ref<AutoplayBot> matchBot_;
};
