/*
 * Runs a one-shot lock on the power shop, driven by its clickedCard event. Start dims and locks
 * the shop, then subscribes; the first click reported while running_ is set leads to Finish, which
 * undoes each of those changes and destroys the component. The subscribed_ flag pairs the event's
 * Add with one Remove, whichever way the component goes.
 */
#include "game/menus/PowerShopTutorial.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/menus/PowerShopMenu.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"

namespace {}  // namespace

void PowerShopTutorial::Start() {
    PowerShopMenu* menu = shop.Get();
    if (GameConstants::GetPowerShopTutrialComp() || menu == nullptr) {
        engine::Destroy(*this);
        return;
    }
    overlay_ = ScreenLayout::Find(menu->screen, "Tutorial");
    gkThumb_ = ScreenLayout::Find(menu->screen, "Tutorial/GkThumb");
    engine::SetActive(overlay_, true);
    // Counting starts at 1 so that card 0 stays unveiled as the one the thumb points at.
    for (int p = 1; p < PowerShopMenu::kPowers; ++p) {
        engine::SetActive(menu->powerCardBtn[static_cast<std::size_t>(p)].tutorialLock, true);
    }
    menu->clickedCard.Add(this, &PowerShopTutorial::OnClickPowerCard);
    subscribed_ = true;
    GameSFX::SetBGMusic(true);
    engine::SetActive(menu->playBtn, false);
    Tint(kDimmed);
    engine::SetActive(gkThumb_, true);
    running_ = true;
}

void PowerShopTutorial::OnDisable() {
    // Finish calls this by hand before destroying the component, so it may run twice; the flag
    // turns the second run into nothing.
    if (subscribed_) {
        if (PowerShopMenu* menu = shop.Get()) {
            menu->clickedCard.Remove(this, &PowerShopTutorial::OnClickPowerCard);
        }
        subscribed_ = false;
    }
}

void PowerShopTutorial::Tint(const char* colour) {
    engine::Colour c;
    engine::Colour::Parse(colour, c);
    PowerShopMenu* menu = shop.Get();
    if (menu == nullptr) {
        return;
    }
    for (const engine::Ref<engine::GameObject>* object : {&menu->backdrop, &menu->baseGrid}) {
        if (engine::GameObject* o = object->Get()) {
            if (auto* image = o->GetComponent<engine::Image>()) {
                image->color = c;
            }
        }
    }
}

void PowerShopTutorial::OnClickPowerCard() {
    if (!running_) {
        return;
    }
    ++powerCardClickCount;
    if (powerCardClickCount == 1) {
        Finish();
    }
}

void PowerShopTutorial::Finish() {
    // Cleared first, so a further click raised while the shop is being restored returns early in
    // OnClickPowerCard.
    running_ = false;
    GameConstants::PowerShopTutrialCompleted();
    engine::SetActive(gkThumb_, false);
    engine::SetActive(overlay_, false);
    Tint(kNormal);
    if (PowerShopMenu* menu = shop.Get()) {
        engine::SetActive(menu->playBtn, true);
        for (const PowerShopMenu::Card& card : menu->powerCardBtn) {
            engine::SetActive(card.tutorialLock, false);
        }
        // Listeners hear of the end after Play is back and the locks are off, but before the
        // cards' interaction is turned.
        ftfPSCompleted.Raise();
        menu->TurnCardsInteraction();
    }
    OnDisable();
    engine::Destroy(*this);
}
