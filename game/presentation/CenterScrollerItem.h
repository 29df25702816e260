#pragma once
// Scrolls a scroll view so that one item of its content sits in the middle of the viewport,
// as far as the content's edges allow.

#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class CenterScrollerItem {
public:
    enum class Axis { Horizontal, Vertical };

    static void ScrollToCenter(engine::ScrollRect& scrollRect, const engine::RectTransform& target,
                               Axis axis);

    // The smallest rect in target's own space that holds source's four corners.
    static engine::Rect TransformBoundsTo(const engine::RectTransform& source,
                                          const engine::RectTransform& target);
    // A distance in viewport units as a share of the scrollable range on the axis; 0 when the
    // content does not outgrow the viewport there (nothing can scroll).
    static float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, Axis axis,
                                         float distance);
};
