/*
 * Centres an item by measuring both it and the content in the viewport's own space, where scale
 * and rotation between the objects no longer matter. ScrollToCenter takes the gap between the two
 * centres, NormalizeScrollDistance turns that gap into a share of the scrollable range, and the
 * share shifts the view's current normalized position. Nothing is kept between calls.
 */
#include "game/presentation/CenterScrollerItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace {

const engine::RectTransform* ViewportOf(const engine::ScrollRect& scrollRect) {
    if (const engine::RectTransform* v = scrollRect.viewport.Get()) {
        return v;
    }
    return scrollRect.gameObject().GetComponent<engine::RectTransform>();
}

float On(CenterScrollerItem::Axis axis, engine::Vec2 v) {
    return axis == CenterScrollerItem::Axis::Horizontal ? v.x : v.y;
}

}  // namespace

engine::Rect CenterScrollerItem::TransformBoundsTo(const engine::RectTransform& source,
                                                   const engine::RectTransform& target) {
    const engine::Rect world = source.WorldRect();
    const engine::Vec2 corners[] = {world.min(),
                                    world.max(),
                                    {world.x + world.width, world.y},
                                    {world.x, world.y + world.height}};
    // Starting from a real corner rather than zero keeps the target's origin out of the box when
    // the source lies away from it. All four corners are needed, as a rotation can make any of
    // them the extreme.
    engine::Vec2 lo = target.CanvasToLocal(corners[0]);
    engine::Vec2 hi = lo;
    for (const engine::Vec2 corner : corners) {
        const engine::Vec2 p = target.CanvasToLocal(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect::FromMinMax(lo, hi);
}

float CenterScrollerItem::NormalizeScrollDistance(const engine::ScrollRect& scrollRect, Axis axis,
                                                  float distance) {
    const engine::RectTransform* viewport = ViewportOf(scrollRect);
    if (viewport == nullptr) {
        return 0;
    }
    // Absent content counts as size 0, which gives a range of 0 or less and so a result of 0.
    const engine::RectTransform* content = scrollRect.content.Get();
    const float contentSize =
        content != nullptr ? On(axis, TransformBoundsTo(*content, *viewport).size()) : 0;
    const float range = contentSize - On(axis, viewport->LocalRect().size());
    // Content that fits the viewport cannot scroll; dividing by its range would give infinity.
    return range > 0 ? distance / range : 0;
}

void CenterScrollerItem::ScrollToCenter(engine::ScrollRect& scrollRect,
                                        const engine::RectTransform& target, Axis axis) {
    const engine::RectTransform* viewport = ViewportOf(scrollRect);
    if (viewport == nullptr || scrollRect.content.Get() == nullptr) {
        return;
    }
    const engine::Rect item = TransformBoundsTo(target, *viewport);
    // With content 300 wide in a viewport of 100 the range is 200. An item 50 to the right of
    // centre gives a distance of -50 and a shift of -0.25, so a position of 0.5 becomes 0.75.
    const float distance = On(axis, viewport->LocalRect().center()) - On(axis, item.center());
    const float shift = NormalizeScrollDistance(scrollRect, axis, distance);
    engine::Vec2 position = scrollRect.normalizedPosition();
    if (axis == Axis::Horizontal) {
        position.x = std::clamp(position.x - shift, 0.0f, 1.0f);
    } else {
        position.y = std::clamp(position.y - shift, 0.0f, 1.0f);
    }
    scrollRect.SetNormalizedPosition(position);
}
