/*
 * Converts between screen and canvas coordinates through a single scale factor, and lists the root
 * canvases of the current engine in sorting order. Canvases enter a static registry when enabled
 * and leave it when disabled. The registry has no lock, so enabling, disabling and listing must
 * not run concurrently.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// The engine pointer is only compared, never dereferenced, so one registry can serve several
// engines.
struct Registration {
    Ref<Canvas> canvas;
    const Engine* engine;
};

// Enabled canvases in enable order. Entries whose canvas is gone are dropped lazily.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

}  // namespace

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

// Enabling again appends at the end, which moves the canvas behind others of equal sortOrder.
void Canvas::OnEnable() {
    Registry().push_back({Ref<Canvas>(this), &Engine::Current()});
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Registration& r) {
        const Canvas* c = r.canvas.Get();
        return c == nullptr || c == this;
    });
}

Vec2 Canvas::ScreenSize() const {
    if (Engine::HasCurrent()) {
        if (const UISystem* ui = Engine::Current().GetSystem<UISystem>()) {
            return ui->screenSize();
        }
    }
    // With no screen to ask, the reference size stands in, which makes the scale 1.
    return referenceResolution;
}

float Canvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    // Keeps zero sizes out of the divisions and logarithms below, and a zero scale out of
    // CanvasSize.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0) {
        return 1;
    }
    // The smaller ratio keeps the whole reference area visible: reference 1000x500 on a 2000x500
    // screen gives min(2, 1) = 1.
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    // Blending on a log scale keeps a screen twice as wide and half as tall at scale 1
    // for a match of 0.5, which a linear blend would not.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = Clamp01(matchWidthOrHeight);
    // For that same screen, match 0 follows the width and gives 2, match 1 follows the height and
    // gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::CanvasSize() const {
    return ScreenSize() / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / ScaleFactor();
}
Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    return canvas * ScaleFactor();
}
Rect Canvas::CanvasToScreen(const Rect& canvas) const {
    const float s = ScaleFactor();
    return {canvas.x * s, canvas.y * s, canvas.width * s, canvas.height * s};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

// Starts at the object itself and keeps overwriting on the way up, so the topmost canvas wins;
// null when there is none.
Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            found = c;
        }
    }
    return found;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    if (!Engine::HasCurrent()) {
        return out;
    }
    const Engine* engine = &Engine::Current();
    for (const Registration& r : Registry()) {
        Canvas* c = r.canvas.Get();
        if (c != nullptr && r.engine == engine && c->isActiveAndEnabled() && !c->IsDestroying() &&
            c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    // Stable, so canvases with equal sortOrder stay in enable order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine
