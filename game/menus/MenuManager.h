#pragma once
// Menu states, and the one way to change screens. The match and the modes ask for screens
// through the session (they sit below the menus); the screen machine listens to those requests.

#include "game/state/GameSession.h"
#include "game/state/SessionTypes.h"

class MenuManager {
public:
    using MenuState = ::MenuState;

    static void LoadMenu(MenuState state) { GameSession::Current().RequestMenu(state); }
    static const char* Name(MenuState state) { return MenuStateName(state); }
};
