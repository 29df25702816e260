#include "game/state/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace {

constexpr const char* kModeNames[] = {"Match", "VSMode", "Tutorial", "Knockout", "Challenges"};
constexpr const char* kMenuNames[] = {
    "MainMenu",          "LoadingMenu",       "VSModeMenu",        "SettingsMenu",
    "ShopMenu",          "PauseMenu",         "MatchEndMenu",      "LoseSummaryMenu",
    "VSModeSummary",     "PlayerProfileMenu", "CustomizationMenu", "PowerShopMenu",
    "TeamSelectionMenu", "KOAlertMsg",        "KnockoutMenu",      "VSModePauseMenu",
    "FreeTryCardMenu",   "StadiumMenu",       "GamePlay"};

}  // namespace

const char* GameModeName(GameMode mode) {
    return kModeNames[static_cast<int>(mode)];
}

bool ParseGameMode(const char* text, GameMode& out) {
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(text, kModeNames[i]) == 0) {
            out = static_cast<GameMode>(i);
            return true;
        }
    }
    return false;
}

const char* MenuStateName(MenuState state) {
    return kMenuNames[static_cast<int>(state)];
}

GameSession* GameSession::Find() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().GetSystem<GameSession>()
                                        : nullptr;
}

GameSession& GameSession::Current() {
    if (GameSession* session = Find()) {
        return *session;
    }
    std::fputs("pitch-duel: game code ran on an engine without a game session\n", stderr);
    std::abort();
}

void GameSession::RequestMenu(MenuState state) {
    requestedState = state;
    ++menuRequests;
    engine::Log::Debug(engine::Str("menu: ", MenuStateName(state)));
    menuRequested.Raise(state);
}

engine::Ref<engine::Component>& GameSession::Slot(const std::type_info& type) {
    for (auto& [t, ref] : instances_) {
        if (t == &type) {
            return ref;
        }
    }
    return instances_.emplace_back(&type, engine::Ref<engine::Component>{}).second;
}
