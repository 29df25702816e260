#pragma once
// A power card of the shop under a finger: a tap buys it as its button would, and a drag
// carries its picture to a holder and drops it there. It lies over the card (the card's last
// child), so it takes the card's pointers; a card whose button is switched off does neither.

#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"

class PowerShopMenu;

class CardDrag : public engine::PointerTarget {
public:
    // Screen pixels a pointer must travel before a press becomes a drag.
    static constexpr float kSlop = 12;

    engine::Ref<PowerShopMenu> shop;
    int power = -1;
    bool dragging() const { return dragging_; }

protected:
    bool OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    bool Usable() const;
    void Ghost(bool show, engine::Vec2 canvasAt);
    bool dragging_ = false;
};
