#pragma once
// The root of an interface tree. Its object's rect is the whole screen expressed in canvas
// units: the reference resolution (1920 x 1080) scaled to the screen by "match width or
// height", so one canvas unit is ScaleFactor() screen pixels. Both canvas and screen
// coordinates start at the top-left corner with y down.
//
// The screen size comes from UISystem::SetScreenSize (set by whoever owns the window); without
// a UISystem the screen is taken to be the reference resolution. Several canvases draw in
// ascending sortOrder (higher on top; equal orders in the order they were enabled). A Canvas
// below another canvas is no root: it lays out and draws as part of the outer tree.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Engine;

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    // How the reference resolution is fitted to the screen.
    enum class ScreenMatchMode {
        // Keep the reference width, or height, or a blend (matchWidthOrHeight).
        MatchWidthOrHeight,
        // Scale until the whole reference fits, so the canvas is at least the reference on
        // both axes: a layout made for 1920 x 1080 keeps every part on a window of any shape,
        // with more room along the longer axis.
        Expand,
    };

    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 keeps the reference width on screen, 1 the reference height, between blends the two
    // on a log scale.
    float matchWidthOrHeight = 0;
    int sortOrder = 0;

    Vec2 ScreenSize() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The screen in canvas units.
    Vec2 CanvasSize() const;
    Rect CanvasRect() const { return {0, 0, CanvasSize().x, CanvasSize().y}; }
    LayoutFrame RootFrame() const { return LayoutFrame{CanvasRect()}; }

    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Rect CanvasToScreen(const Rect& canvas) const;

    // True unless an ancestor carries a Canvas too.
    bool isRootCanvas() const;
    // The outermost canvas above (or on) the object, or nullptr.
    static Canvas* RootOf(const GameObject& object);
    // The enabled root canvases of the current engine in draw order. The pointers are for
    // immediate use; keep Ref<Canvas> across frames.
    static std::vector<Canvas*> RootCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
