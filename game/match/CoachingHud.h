#pragma once
// The coaching layer of the match HUD, for the guided first match and the challenges: hint
// hands that point at a control and bob towards it, each with a label panel; fill hints that
// sweep round the shoot and slide buttons; the shot and slide gauges shown on the user's
// footballer (playerCanvas follows it on screen); the instruction panel that pops up with each
// new instruction; and a marker arrow over whatever is pointed out on the pitch.
//
// Everything starts hidden. Callers show and hide the widgets' own objects (a label's panel is
// its parent) or use the helpers below, which also start and stop the animations. The layer
// lives in the match HUD and goes with the match scene.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vec2.h"

class HudButtonListener;

class CoachingHud : public engine::Component {
public:
    // The coaching layer of the match being played, or nullptr.
    static CoachingHud* Of();
    // Builds the layer over the HUD's controls, under the HUD's root.
    static CoachingHud& Build(engine::GameObject& hudRoot, HudButtonListener& hud);

    // --- hint hands, each pointing at its control: the joystick, the shoot and slide
    // buttons, the first and second power-card holders
    engine::Ref<engine::GameObject> leftThumb, shootThumb, slideThumb, cardThumb0, cardThumb1;
    // --- the label panels beside the joystick, the shoot and the slide button
    engine::Ref<engine::Text> leftThumbTxt, rightThumbTxt, slideThumbTxt;
    // --- fill hints over the shoot and slide buttons; they sweep while shown
    engine::Ref<engine::Image> shootFiller, slideFiller;
    // --- the gauges on the user's footballer; they fill in a loop while shown
    engine::Ref<engine::GameObject> playerCanvas;
    engine::Ref<engine::Image> powerSlider, hitSlider;
    // --- the instruction panel (the label's parent), with its appear animation
    engine::Ref<engine::Text> mainInstructionTxt;
    // --- the marker arrow, over arrowTarget while shown
    engine::Ref<engine::GameObject> enemyArrowUI;

    // The footballer playerCanvas follows, and what the arrow points at.
    engine::Ref<engine::GameObject> gaugeTarget, arrowTarget;
    // Where a point of the pitch shows on the canvas, false when it is off the screen. The
    // match view sets it, so that the gauges and the arrow follow what is drawn; without it
    // (headless) they stay where they are.
    std::function<bool(engine::Vec3 world, engine::Vec2& canvasPoint)> toCanvas;

    // A label panel with its text, or hidden.
    static void ShowLabel(const engine::Ref<engine::Text>& label, const std::string& text);
    static void HideLabel(const engine::Ref<engine::Text>& label);
    static bool LabelShown(const engine::Ref<engine::Text>& label);
    // The instruction panel with a new text; the appear animation plays again.
    void ShowInstruction(const std::string& text);
    void HideInstruction();
    bool InstructionShown() const { return LabelShown(mainInstructionTxt); }
    // A fill hint sweeping over its button, or stopped and hidden.
    void SetFiller(const engine::Ref<engine::Image>& filler, bool animating);
    // A gauge shown on footballer (playerCanvas follows it), or hidden.
    void ShowGauge(const engine::Ref<engine::Image>& gauge, engine::GameObject* footballer);
    void HideGauge(const engine::Ref<engine::Image>& gauge);
    // The arrow over target (its tip this high above the target's origin), or hidden for
    // nullptr.
    void PointArrowAt(engine::GameObject* target, float height = kArrowHeight);
    static constexpr float kArrowHeight = 2.4f;  // over a footballer's head
    // Every widget hidden and still.
    void HideAll();

protected:
    void LateUpdate() override;

private:
    struct Pointer {
        engine::Ref<engine::GameObject> hand, control;
    };
    void PlaceHands();
    void FollowTargets();

    engine::Ref<engine::GameObject> shootBtn_, slideBtn_, joystick_, cardHolder_;
    float arrowHeight_ = kArrowHeight;
    float clock_ = 0;  // game seconds the layer has run: drives the bobbing and the sweeps
};
