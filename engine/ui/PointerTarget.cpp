/*
 * Finds a widget's outermost canvas and uses it to convert pointer positions, which stay unchanged
 * without one.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* PointerTarget::canvas() const {
    return Canvas::RootOf(gameObject());
}

Vec2 PointerTarget::ScreenToCanvas(Vec2 screen) const {
    const Canvas* c = canvas();
    return c != nullptr ? c->ScreenToCanvas(screen) : screen;
}

}  // namespace engine
