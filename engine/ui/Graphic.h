#pragma once
// Base of everything the interface draws (Image, Text). A graphic is drawn, and can take
// pointers, only while its object is active and the component enabled. Adding a graphic gives
// its object a RectTransform if it has none.

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    Colour color{1, 1, 1, 1};
    // Whether pointers stop at this graphic (and go to the widget it belongs to).
    bool raycastTarget = true;

    // A second colour multiplied in, owned by a Button's state tint; game code sets color.
    Colour tint() const { return tint_; }
    void SetTint(Colour tint) { tint_ = tint; }
    // What the renderer draws with: color times tint.
    Colour DrawColour() const;

    bool IsVisible() const { return isActiveAndEnabled() && !IsDestroying(); }
    RectTransform& rectTransform();

    static Colour Multiply(Colour a, Colour b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }

protected:
    Graphic() = default;
    void Awake() override;

private:
    Colour tint_{1, 1, 1, 1};
};

}  // namespace engine
