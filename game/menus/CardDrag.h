#pragma once
// Dragging a power card of the shop onto a holder. It sits on the card grid: a press on a card
// is the card's button's (a tap buys, as the button says), and once the finger moves past the
// drag threshold the interface hands the drag up here. The card's picture then follows the
// finger, and a release over a holder places the card there. A card whose button is switched
// off cannot be dragged.

#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"

class PowerShopMenu;

class CardDrag : public engine::PointerTarget {
public:
    engine::Ref<PowerShopMenu> shop;
    // The card being dragged, or -1.
    int dragged() const { return power_; }

protected:
    bool OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    // The usable card under a canvas point, or -1.
    int CardAt(engine::Vec2 canvasAt) const;
    void Ghost(bool show, engine::Vec2 canvasAt);
    int power_ = -1;
};
