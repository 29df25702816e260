#pragma once
// Where an interface object sits. Add one to every object of the interface tree;
// the GameObject's Transform hierarchy is the tree and child order is draw order (later
// children on top).
//
// Coordinates are canvas units: the reference resolution 1920 x 1080 adjusted to the screen's
// aspect (see Canvas), origin at the top-left corner, x to the right and y DOWN. So anchor and
// pivot (0, 0) are the top-left corner of the parent rect, (1, 1) the bottom-right, and a
// positive anchoredPosition.y moves an object down.
//
// Layout: the rect's size is (anchorMax - anchorMin) * parentSize + sizeDelta; its pivot lies
// at anchoredPosition from the point between the anchors picked by the pivot. The Transform's
// local scale (x, y) then scales the object and everything below it about its pivot, which is
// what scale tweens drive; rotation and the Transform's position play no part.
//
// Objects below a canvas that carry no RectTransform are transparent to layout: they pass
// their parent's rect on to their children and their scale is ignored. Outside any canvas the
// parent rect is the reference resolution at the origin.
//
// Re-parent interface objects with transform().SetParent(parent, false): keeping the world
// pose would rewrite the local scale.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Canvas;
class GameObject;

// Common anchor (and pivot) points, y down.
struct Anchor {
    static constexpr Vec2 TopLeft{0, 0};
    static constexpr Vec2 Top{0.5f, 0};
    static constexpr Vec2 TopRight{1, 0};
    static constexpr Vec2 Left{0, 0.5f};
    static constexpr Vec2 Center{0.5f, 0.5f};
    static constexpr Vec2 Right{1, 0.5f};
    static constexpr Vec2 BottomLeft{0, 1};
    static constexpr Vec2 Bottom{0.5f, 1};
    static constexpr Vec2 BottomRight{1, 1};
};

// A laid-out rect and the mapping of its space onto the canvas (canvas = p * scale + offset),
// which carries the scales of the object and of its ancestors.
struct LayoutFrame {
    Rect rect;  // before any scale
    Vec2 scale{1, 1};
    Vec2 offset;

    Vec2 ToCanvas(Vec2 p) const { return Scale(p, scale) + offset; }
    Vec2 FromCanvas(Vec2 p) const { return DivideSafe(p - offset, scale); }
    Rect WorldRect() const { return Rect::FromMinMax(ToCanvas(rect.min()), ToCanvas(rect.max())); }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Children are drawn, and receive pointers, only inside this rect (scroll viewports).
    bool clipChildren = false;

    // The rect laid out in its parent, before scales; canvas units.
    Rect LocalRect() const { return Frame().rect; }
    // The rect as drawn on the canvas, scales applied.
    Rect WorldRect() const { return Frame().WorldRect(); }
    Vec2 size() const { return LocalRect().size(); }
    // This object's scale times the scales of its ancestors.
    Vec2 WorldScale() const { return Frame().scale; }
    // Canvas point <-> this rect's own space (where LocalRect lives).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const { return Frame().FromCanvas(canvasPoint); }
    Vec2 LocalToCanvas(Vec2 localPoint) const { return Frame().ToCanvas(localPoint); }

    LayoutFrame Frame() const;
    // The frame of what this rect is laid out in: parent RectTransform, canvas, or the
    // reference resolution outside any canvas.
    LayoutFrame ParentFrame() const;
    // This rect laid out in a given parent frame (used when walking the tree top-down).
    LayoutFrame FrameIn(const LayoutFrame& parent) const;

    // --- setting the common cases
    // Stretches over the parent rect, inset by margin on every side.
    void FillParent(float margin = 0) { SetInsets(margin, margin, margin, margin); }
    void SetInsets(float left, float top, float right, float bottom);
    // A fixed size at one anchor point of the parent; the pivot is the anchor itself, so
    // SetFixed(Anchor::TopRight, {200, 80}, {-20, 20}) sits 20 units in from the top-right.
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {}) {
        SetFixed(anchor, size, position, anchor);
    }
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotPoint);

    // The canvas at the root of this object's tree, or nullptr.
    Canvas* canvas() const;
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

private:
    Vec2 LocalScale() const;
};

}  // namespace engine
