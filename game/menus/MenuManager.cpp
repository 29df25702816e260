/*
 * Records the menu state last asked for, counts the requests and logs the state's name.
 */
#include "game/menus/MenuManager.h"

#include "engine/core/Log.h"

namespace {
// Indexed by the enum's value, so the names must keep its order: MainMenu at 0, GamePlay at 18.
constexpr const char* kNames[] = {
    "MainMenu",      "LoadingMenu",       "VSModeMenu",      "SettingsMenu",   "ShopMenu",
    "PauseMenu",     "MatchEndMenu",      "LoseSummaryMenu", "VSModeSummary",  "PlayerProfileMenu",
    "CustomizationMenu", "PowerShopMenu", "TeamSelectionMenu", "KOAlertMsg",   "KnockoutMenu",
    "VSModePauseMenu", "FreeTryCardMenu", "StadiumMenu",     "GamePlay"};
}

const char* MenuManager::Name(MenuState state) { return kNames[static_cast<int>(state)]; }

void MenuManager::LoadMenu(MenuState state) {
    requestedState = state;
    ++menuRequests;
    engine::Log::Debug(engine::Str("menu: ", Name(state)));
}
