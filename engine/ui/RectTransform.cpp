/*
 * Resolves anchors, pivot, size and scale into a frame: an unscaled rect plus the scale and offset
 * that map it to canvas units. Frame and ParentFrame call each other up the tree until a root
 * canvas or the reference-size fallback ends the recursion. Nothing is cached, so changes show on
 * the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 RectTransform::LocalScale() const {
    const Vec3 s = transform().localScale();
    return {s.x, s.y};
}

LayoutFrame RectTransform::FrameIn(const LayoutFrame& parent) const {
    const Rect& p = parent.rect;
    // Anchors 0 to 0.5 in a parent 400 wide with sizeDelta 20 give 220; with equal anchors,
    // sizeDelta is the size itself.
    const Vec2 size = Scale(anchorMax - anchorMin, p.size()) + sizeDelta;
    const Vec2 anchorPoint = p.PointAt(anchorMin + Scale(anchorMax - anchorMin, pivot));
    const Vec2 pivotPoint = anchorPoint + anchoredPosition;
    LayoutFrame frame;
    frame.rect = Rect::FromMinMax(pivotPoint - Scale(pivot, size),
                                  pivotPoint + Scale(Vec2::One() - pivot, size));
    // Own scale about the pivot, then the parent's mapping on top.
    const Vec2 s = LocalScale();
    frame.scale = Scale(parent.scale, s);
    // Keeps the pivot in place under the own scale: a pivot at 100 with scale 2 needs offset -100,
    // since 100 * 2 - 100 = 100.
    frame.offset = Scale(Scale(pivotPoint, Vec2::One() - s), parent.scale) + parent.offset;
    return frame;
}

LayoutFrame RectTransform::ParentFrame() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (const Canvas* c = o.GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) {
            return c->RootFrame();
        }
        // Ancestors with neither component are skipped and do not affect the layout.
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            return rt->Frame();
        }
    }
    return LayoutFrame{Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight}};
}

LayoutFrame RectTransform::Frame() const {
    // A root canvas takes its frame from the screen, whatever its own anchors and scale say.
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) {
        return c->RootFrame();
    }
    return FrameIn(ParentFrame());
}

void RectTransform::SetInsets(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = Anchor::Center;
    sizeDelta = {-(left + right), -(top + bottom)};
    // The centre shifts by half the difference: insets 10 left and 30 right in a width of 200 give
    // width 160 centred at 90, so the left edge is at 10.
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotPoint) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
    anchoredPosition = position;
}

Canvas* RectTransform::canvas() const {
    return Canvas::RootOf(gameObject());
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
