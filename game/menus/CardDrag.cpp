/*
 * Turns a press, drag and release on the shop's card grid into a card placed on a holder. The
 * press picks the card and stores its index in power_, which the later events rely on; dragging
 * moves the ghost picture, and release or cancel clears the index and hides the ghost. Hit tests
 * are done in canvas coordinates, so event positions are converted first.
 */
#include "game/menus/CardDrag.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/PowerShopMenu.h"

namespace {

constexpr float kGhostSize = 150;

// An inactive or absent object contains no point, so hidden cards and holders cannot be hit.
bool Contains(engine::GameObject* object, engine::Vec2 at) {
    return object != nullptr && object->activeInHierarchy() &&
           engine::RectTransform::Of(*object).WorldRect().Contains(at);
}

}  // namespace

// Where cards overlap, the lowest index wins.
int CardDrag::CardAt(engine::Vec2 canvasAt) const {
    const PowerShopMenu* menu = shop.Get();
    if (menu == nullptr) {
        return -1;
    }
    for (int p = 0; p < PowerShopMenu::kPowers; ++p) {
        engine::GameObject* card = menu->powerCardBtn[static_cast<std::size_t>(p)].button.Get();
        const engine::Button* button =
            card != nullptr ? card->GetComponent<engine::Button>() : nullptr;
        if (button != nullptr && button->interactable() && Contains(card, canvasAt)) {
            return p;
        }
    }
    return -1;
}

bool CardDrag::OnPointerDown(const engine::PointerEvent& event) {
    // The position of the original press is used, since the finger may have left the card by the
    // time the drag starts.
    power_ = CardAt(ScreenToCanvas(event.pressScreenPosition));
    return power_ != -1;
}

void CardDrag::OnPointerDrag(const engine::PointerEvent& event) {
    if (power_ != -1) {
        Ghost(true, ScreenToCanvas(event.screenPosition));
    }
}

void CardDrag::OnPointerUp(const engine::PointerEvent& event) {
    // The index is copied and cleared first, so the drag has ended on all paths below, including a
    // release outside the holders.
    const int power = power_;
    power_ = -1;
    Ghost(false, {});
    PowerShopMenu* menu = shop.Get();
    if (menu == nullptr || power == -1) {
        return;
    }
    const engine::Vec2 at = ScreenToCanvas(event.screenPosition);
    for (int h = 0; h < PowerShopMenu::kHolders; ++h) {
        if (Contains(menu->cardHolder[static_cast<std::size_t>(h)].button.Get(), at)) {
            menu->DropCard(power, h);
            return;
        }
    }
}

void CardDrag::OnPointerCancel(const engine::PointerEvent& /*event*/) {
    power_ = -1;
    Ghost(false, {});
}

void CardDrag::Ghost(bool show, engine::Vec2 canvasAt) {
    PowerShopMenu* menu = shop.Get();
    engine::GameObject* ghost = menu != nullptr ? menu->dragGhost.Get() : nullptr;
    if (ghost == nullptr) {
        return;
    }
    // The picture is copied once, while the ghost is still hidden. power_ must be a card here,
    // which OnPointerDrag checks before showing.
    if (show && !ghost->activeSelf()) {
        const engine::Image* from = menu->powerCardBtn[static_cast<std::size_t>(power_)].icon.Get();
        if (auto* picture = ghost->GetComponent<engine::Image>(); picture != nullptr && from) {
            picture->sprite = from->sprite;
        }
    }
    ghost->SetActive(show);
    if (show) {
        // Half the size is taken off both axes to centre the picture on the finger: at (400, 300)
        // it is placed at (325, 225).
        engine::RectTransform::Of(*ghost).SetFixed(
            engine::Anchor::TopLeft, {kGhostSize, kGhostSize},
            {canvasAt.x - kGhostSize / 2, canvasAt.y - kGhostSize / 2});
    }
}
