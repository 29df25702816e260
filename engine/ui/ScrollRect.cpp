/*
 * Turns pointer drags, relative offsets and normalized positions into one clamped move of the
 * content rect. Each path works out a wanted top-left corner in canvas units and hands it to
 * PlaceContent, which limits it to the viewport, writes the content's anchoredPosition and raises
 * onValueChanged. A drag is kept as the owning pointer's id plus two positions taken at the press,
 * so a drag event places the content absolutely and small steps add up no error.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Where the content's leading edge may go on one axis.
float ClampAxis(float contentMin, float contentSize, float viewMin, float viewSize) {
    // Content that fits has no travel. Returning here also keeps the lower bound below from
    // passing the upper one, which std::clamp does not allow.
    if (contentSize <= viewSize) {
        return viewMin;
    }
    // With a view from 0 to 400 and content 1000 long, the edge may lie in -600..0, so a request
    // for -700 gives -600.
    return std::clamp(contentMin, viewMin + viewSize - contentSize, viewMin);
}

float NormalizedAxis(float contentMin, float contentSize, float viewMin, float viewSize) {
    const float range = contentSize - viewSize;
    return range > 0 ? std::clamp((viewMin - contentMin) / range, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform::Of(gameObject()).clipChildren = true;
}

RectTransform* ScrollRect::Viewport() {
    if (viewport.IsNull()) {
        viewport = RectTransform::Of(gameObject());
        viewport->clipChildren = true;
    }
    return viewport.Get();
}

bool ScrollRect::PlaceContent(Vec2 canvasTopLeft) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) {
        return false;
    }
    const Rect view = v->WorldRect();
    const Rect now = c->WorldRect();
    // An axis that is not allowed keeps its current position, so its shift comes out as zero.
    Vec2 target = now.min();
    if (horizontal) {
        target.x = ClampAxis(canvasTopLeft.x, now.width, view.x, view.width);
    }
    if (vertical) {
        target.y = ClampAxis(canvasTopLeft.y, now.height, view.y, view.height);
    }
    const Vec2 shift = target - now.min();
    // A shift under 0.00001 units counts as no move, so dragging on against an edge raises no
    // event.
    if (shift.SqrLength() < 1e-10f) {
        return false;
    }
    // anchoredPosition lives in the parent's space, before the parent's scales.
    c->anchoredPosition += DivideSafe(shift, c->ParentFrame().scale);
    onValueChanged.Raise(normalizedPosition());
    return true;
}

void ScrollRect::ScrollBy(Vec2 canvasDelta) {
    if (const RectTransform* c = content.Get()) {
        PlaceContent(c->WorldRect().min() + canvasDelta);
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    // A const method cannot store the fallback as Viewport() does, so it looks the component up
    // and adds none.
    const RectTransform* v =
        viewport.IsNull() ? gameObject().GetComponent<RectTransform>() : viewport.Get();
    if (c == nullptr || v == nullptr) {
        return {};
    }
    const Rect view = v->WorldRect();
    const Rect r = c->WorldRect();
    return {NormalizedAxis(r.x, r.width, view.x, view.width),
            NormalizedAxis(r.y, r.height, view.y, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) {
        Log::Error(Str("scroll view '", gameObject().name(), "' has no content to scroll"));
        return;
    }
    const Rect view = v->WorldRect();
    const Rect r = c->WorldRect();
    const Vec2 p{Clamp01(position.x), Clamp01(position.y)};
    // Reverses NormalizedAxis: content 1000 long in a view of 400 at 0 goes to -300 for p = 0.5.
    PlaceContent({view.x - p.x * std::max(0.0f, r.width - view.width),
                  view.y - p.y * std::max(0.0f, r.height - view.height)});
}

void ScrollRect::OnDisable() {
    pointer_ = -1;
}

bool ScrollRect::OnPointerDown(const PointerEvent& event) {
    const RectTransform* c = content.Get();
    // One pointer owns the drag; a second press is refused until the first is released, cancelled
    // or dropped by OnDisable.
    if (pointer_ >= 0 || c == nullptr) {
        return false;
    }
    pointer_ = event.pointerId;
    // From the press position, so a drag handed over from a button loses no distance.
    dragStartCanvas_ = ScreenToCanvas(event.pressScreenPosition);
    contentStartCanvas_ = c->WorldRect().min();
    return true;
}

void ScrollRect::OnPointerDrag(const PointerEvent& event) {
    if (event.pointerId == pointer_) {
        PlaceContent(contentStartCanvas_ + ScreenToCanvas(event.screenPosition) - dragStartCanvas_);
    }
}

void ScrollRect::OnPointerUp(const PointerEvent& event) {
    if (event.pointerId == pointer_) {
        pointer_ = -1;
    }
}

void ScrollRect::OnPointerCancel(const PointerEvent& event) {
    OnPointerUp(event);
}

}  // namespace engine
