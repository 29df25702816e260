#include "game/menus/CardDrag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/PowerShopMenu.h"

namespace {

constexpr float kGhostSize = 150;

}  // namespace

bool CardDrag::Usable() const {
    const engine::Transform* parent = transform().parent();
    const engine::Button* button =
        parent != nullptr ? parent->gameObject().GetComponent<engine::Button>() : nullptr;
    return button != nullptr && button->interactable() && shop;
}

bool CardDrag::OnPointerDown(const engine::PointerEvent& /*event*/) {
    dragging_ = false;
    return Usable();
}

void CardDrag::OnPointerDrag(const engine::PointerEvent& event) {
    const engine::Vec2 moved = event.screenPosition - event.pressScreenPosition;
    if (!dragging_ && std::hypot(moved.x, moved.y) >= kSlop) {
        dragging_ = true;
    }
    if (dragging_) {
        Ghost(true, ScreenToCanvas(event.screenPosition));
    }
}

void CardDrag::OnPointerUp(const engine::PointerEvent& event) {
    PowerShopMenu* menu = shop.Get();
    if (menu == nullptr || !Usable()) {
        Ghost(false, {});
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        if (event.overTarget) {
            // A tap: what the card's own button does.
            transform().parent()->gameObject().GetComponent<engine::Button>()->onClick.Raise();
        }
        return;
    }
    dragging_ = false;
    Ghost(false, {});
    const engine::Vec2 at = ScreenToCanvas(event.screenPosition);
    for (int h = 0; h < PowerShopMenu::kHolders; ++h) {
        engine::GameObject* holder = menu->cardHolder[static_cast<std::size_t>(h)].button.Get();
        if (holder != nullptr && holder->activeInHierarchy() &&
            engine::RectTransform::Of(*holder).WorldRect().Contains(at)) {
            menu->DropCard(power, h);
            return;
        }
    }
}

void CardDrag::OnPointerCancel(const engine::PointerEvent& /*event*/) {
    dragging_ = false;
    Ghost(false, {});
}

void CardDrag::Ghost(bool show, engine::Vec2 canvasAt) {
    PowerShopMenu* menu = shop.Get();
    engine::GameObject* ghost = menu != nullptr ? menu->dragGhost.Get() : nullptr;
    if (ghost == nullptr) {
        return;
    }
    if (show && !ghost->activeSelf()) {
        const engine::Transform* parent = transform().parent();
        const engine::GameObject* icon = parent != nullptr && parent->Find("Icon") != nullptr
                                             ? &parent->Find("Icon")->gameObject()
                                             : nullptr;
        auto* picture = ghost->GetComponent<engine::Image>();
        if (icon != nullptr && picture != nullptr) {
            if (const auto* from = icon->GetComponent<engine::Image>()) {
                picture->sprite = from->sprite;
            }
        }
    }
    ghost->SetActive(show);
    if (show) {
        engine::RectTransform::Of(*ghost).SetFixed(
            engine::Anchor::TopLeft, {kGhostSize, kGhostSize},
            {canvasAt.x - kGhostSize / 2, canvasAt.y - kGhostSize / 2});
    }
}
