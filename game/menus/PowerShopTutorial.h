#pragma once
// The power shop's one-time guidance: the first time the shop opens it greys the shop, veils
// every card but the first, hides Play and points at the first card with a word of
// explanation; the first tap on any card ends it for good and gives the shop back its colours,
// its cards, its locks and its Play button. Completion is saved ("PowerShopTutorial"); once
// done, the overlay removes itself as the shop opens.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PowerShopMenu;

class PowerShopTutorial : public engine::Component {
public:
    // The grey the shop takes while the tutorial runs, and its normal white.
    static constexpr const char* kDimmed = "#8C8C8C";
    static constexpr const char* kNormal = "#FFFFFF";

    engine::Ref<PowerShopMenu> shop;
    int powerCardClickCount = 0;
    // Raised as the overlay goes.
    engine::Event<> ftfPSCompleted;

    void OnClickPowerCard();
    bool running() const { return running_; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Tint(const char* colour);
    void Finish();
    engine::Ref<engine::GameObject> overlay_, gkThumb_;
    bool running_ = false;
    bool subscribed_ = false;
};
