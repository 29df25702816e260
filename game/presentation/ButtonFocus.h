#pragma once
// Keyboard and controller play of a screen: the arrows (or the d-pad and stick) move a visible
// ring between the buttons a finger could reach, Enter (pad A) presses the one in the ring as
// a tap would, Esc (pad B) calls onBack. The buttons are those below the roots, read afresh on
// every move, so buttons shown, hidden or covered by a pop-up since are taken as they are now.
// The ring appears on the first move; until then the keys leave the screen alone.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Vec2.h"

class ButtonFocus : public engine::Component {
public:
    // How far a stick must lean before it counts as one step.
    static constexpr float kStickStep = 0.5f;
    // The painter's pattern of the ring: a hollow outline in the shape its glyph names (the
    // marked button's own pattern), so nothing of the button is covered.
    static constexpr const char* kMarkerPattern = "focus";

    // --- scene data
    std::vector<engine::Ref<engine::GameObject>> roots;  // this object's tree when empty
    std::function<void()> onBack;                        // what it captures must outlive this

    // --- run time
    engine::Ref<engine::Button> focused;

    // Moves the ring to the nearest reachable button in direction (canvas: x right, y down);
    // the first reachable one when the ring is on none. False when there is nowhere to go.
    bool Move(engine::Vec2 direction);
    // Puts the ring on this button (a panel that opens under the ring takes it over).
    void FocusOn(engine::Button& button);
    // Taps the button in the ring; false when there is none or it cannot be reached.
    bool Press();
    // The buttons a finger could reach now, in tree order.
    std::vector<engine::Button*> Reachable() const;
    // The ring's object while it is placed, else absent.
    engine::Ref<engine::GameObject> ring() const { return ring_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    engine::Vec2 StepFromInput();
    void PlaceRing();

    engine::Ref<engine::GameObject> ring_;
    engine::Vec2 lastStick_;
};
