/*
 * Ensures a graphic has a RectTransform and combines its own colour with the state tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

Colour Graphic::DrawColour() const {
    return Multiply(color, tint_);
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

}  // namespace engine
