/*
 * Gives modes and menu states their text names, finds the run's session through the current
 * engine, and switches menu states. A menu request passes its checks first, then updates the
 * session's record, and only then reaches the listeners. Published components share one list,
 * searched by type.
 */
#include "game/state/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace {

// A name's position is its enum value, so both tables must follow the enums' order; "Knockout" at
// index 3 parses to mode 3.
constexpr const char* kModeNames[] = {"Match", "VSMode", "Tutorial", "Knockout", "Challenges"};
constexpr const char* kMenuNames[] = {
    "MainMenu",          "LoadingMenu",       "VSModeMenu",        "SettingsMenu",
    "ShopMenu",          "PauseMenu",         "MatchEndMenu",      "LoseSummaryMenu",
    "VSModeSummary",     "PlayerProfileMenu", "CustomizationMenu", "PowerShopMenu",
    "TeamSelectionMenu", "KOAlertMsg",        "KnockoutMenu",      "VSModePauseMenu",
    "FreeTryCardMenu",   "StadiumMenu",       "GamePlay",          "TwoPlayerJoin"};

}  // namespace

const char* GameModeName(GameMode mode) {
    const int i = static_cast<int>(mode);
    return i >= 0 && i < 5 ? kModeNames[i] : "?";
}

// The match is exact and case-sensitive; on failure out keeps its old value. text must not be
// null.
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
    const int i = static_cast<int>(state);
    // kLastMenuState must stay below the table's 20 entries, or this reads past its end.
    return i >= 0 && i <= static_cast<int>(kLastMenuState) ? kMenuNames[i] : "?";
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

bool GameSession::RequestMenu(MenuState state) {
    const int value = static_cast<int>(state);
    if (value < 0 || value > static_cast<int>(kLastMenuState)) {
        engine::Log::Error(engine::Str("menu: there is no menu state ", value));
        return false;
    }
    if (screenExists && !screenExists(state)) {
        engine::Log::Error(engine::Str("menu: ", MenuStateName(state),
                                       " has no screen in this build; staying on ",
                                       MenuStateName(currentState)));
        return false;
    }
    // Asking for the state already shown is accepted too, and leaves previousState equal to
    // currentState.
    previousState = currentState;
    currentState = state;
    ++menuRequests;
    engine::Log::Debug(engine::Str("menu: ", MenuStateName(state)));
    // Raised last, so listeners already see the new state and count.
    menuRequested.Raise(state);
    return true;
}

engine::Ref<engine::Component>& GameSession::Slot(const std::type_info& type) {
    for (auto& [t, ref] : instances_) {
        if (t == &type) {
            return ref;
        }
    }
    // Adding an entry can move the list, so a reference from an earlier call must not be kept
    // across this one.
    return instances_.emplace_back(&type, engine::Ref<engine::Component>{}).second;
}
