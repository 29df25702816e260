#pragma once
// The interface system: routes pointers and keys to the widgets of the canvases, lists what
// to draw, and runs the tweens. Whoever sets up the engine adds it:
//   auto& ui = engine.AddSystem<engine::UISystem>();
//   ui.SetScreenSize(1280, 720);   // and again whenever the window changes size
//
// Pointers (screen pixels, origin top-left, y down; any number at once, told apart by a
// non-negative id) are hit-tested against the raycast graphics of the canvases, topmost
// first: the highest sortOrder canvas, and in it the reverse of draw order. Inactive objects,
// disabled graphics, graphics with raycastTarget off and parts clipped away are skipped. The
// pointer then goes to the nearest enabled PointerTarget on or above the hit graphic's object,
// which captures it until it goes up. A pointer that hits a graphic is over the interface
// whether or not a widget takes it (IsPointerOverUI), so the game can leave it alone.
//
// Tap, Press, Release and DragJoystick act like a finger on the widget's centre and go
// through the same routing: a covered, hidden or switched-off widget is not reached (they
// return false and send nothing). A non-interactable button is reached and ignores it.

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TweenRunner.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class InputField;
class Joystick;
class PointerTarget;
struct PointerEvent;

// One graphic to draw, back to front.
struct DrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Rect rect;                     // canvas units, scales applied
    Rect clip = Rect::Infinite();  // canvas units; draw only inside
    float scaleFactor = 1;         // screen pixels per canvas unit

    Rect ScreenRect() const { return ToScreen(rect); }
    Rect ScreenClip() const { return ToScreen(clip); }

private:
    Rect ToScreen(const Rect& r) const {
        return {r.x * scaleFactor, r.y * scaleFactor, r.width * scaleFactor,
                r.height * scaleFactor};
    }
};

class UISystem final : public System {
public:
    // The pointer id the test and bot helpers use unless told otherwise.
    static constexpr int kBotPointer = 1000;
    // How far (canvas units) a press on a button may move before a scroll view above takes
    // the drag over.
    float dragThreshold = 10;

    void SetScreenSize(float width, float height);
    Vec2 screenSize() const { return screenSize_; }

    // --- pointers
    void PointerDown(int pointerId, Vec2 screenPosition);
    void PointerMove(int pointerId, Vec2 screenPosition);
    void PointerUp(int pointerId, Vec2 screenPosition);
    bool IsPointerOverUI(Vec2 screenPosition) const { return Raycast(screenPosition) != nullptr; }
    bool IsPointerDown(int pointerId) const;
    // The topmost raycast graphic under the point, and the widget a pointer there would reach.
    Graphic* Raycast(Vec2 screenPosition) const;
    PointerTarget* TargetAt(Vec2 screenPosition) const;
    // The widget holding a pressed pointer, or nullptr.
    PointerTarget* CapturedBy(int pointerId) const;

    // --- keys, for the focused input field; false when no field has focus
    bool TypeText(std::string_view utf8);
    bool Backspace();
    bool Submit();
    void Focus(InputField& field);
    // Ends editing (onEndEdit) of the focused field, if any.
    void ClearFocus();
    InputField* focused() const;

    // --- drawing: every visible graphic of the enabled root canvases, back to front
    std::vector<DrawItem> DrawList() const;

    // --- tests and bots
    bool Tap(Button& button, int pointerId = kBotPointer);
    bool Press(Button& button, int pointerId = kBotPointer);
    // Up at the button's centre (so the press also clicks); false when the pointer was not down.
    bool Release(Button& button, int pointerId = kBotPointer);
    // direction: x right, y up, length 1 = the rim. Presses at the centre first when the
    // pointer is not down yet; false when the joystick cannot be reached or is not held by it.
    bool DragJoystick(Joystick& joystick, Vec2 direction, int pointerId = kBotPointer);
    // Up wherever the pointer last was.
    void ReleasePointer(int pointerId);
    // The centre of a widget's rect in screen pixels; false outside any canvas.
    bool ScreenCentre(const Component& widget, Vec2& out) const;

    TweenRunner& tweens() { return tweens_; }
    void FrameEnd(float dt) override;

private:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 pressPosition;
        bool down = false;
        bool dragHandedOver = false;
        Ref<PointerTarget> captured;
        Ref<PointerTarget> hovered;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        PointerTarget* target = nullptr;
    };

    Hit HitAt(Vec2 screenPosition) const;
    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;
    PointerEvent MakeEvent(const Pointer& p, const PointerTarget* target) const;
    void Hover(Pointer& p, PointerTarget* target);
    bool HandOverDrag(Pointer& p, PointerTarget& from);
    bool Reachable(const PointerTarget& widget, Vec2& centre) const;

    Vec2 screenSize_{1920, 1080};
    std::vector<Pointer> pointers_;
    Ref<InputField> focused_;
    TweenRunner tweens_;
};

}  // namespace engine
