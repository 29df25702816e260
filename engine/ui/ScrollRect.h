#pragma once
// A scroll view: dragging moves the content rect inside the viewport (this object's rect
// unless set) along the allowed axes, clamped so the content never leaves a gap at an edge
// (content smaller than the viewport stays at the start). The viewport clips its children.
// Drags that begin on a button inside the content are handed over once they move further
// than UISystem::dragThreshold.
//
// normalizedPosition: x 0 = content's left edge at the viewport's left, 1 = right edges
// aligned; y 0 = top edges aligned (the start of a list), 1 = bottom edges aligned.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

namespace engine {

class ScrollRect final : public PointerTarget {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's RectTransform when unset
    bool horizontal = false;
    bool vertical = true;
    Event<Vec2> onValueChanged;  // the new normalizedPosition

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content by a canvas-unit offset along the allowed axes, clamped.
    void ScrollBy(Vec2 canvasDelta);
    bool isDragging() const { return pointer_ >= 0; }

protected:
    void Awake() override;
    void OnDisable() override;
    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    RectTransform* Viewport();
    // Moves the content so its canvas position becomes target (clamped); true when it moved.
    bool PlaceContent(Vec2 canvasTopLeft);

    int pointer_ = -1;
    Vec2 dragStartCanvas_;
    Vec2 contentStartCanvas_;
};

}  // namespace engine
