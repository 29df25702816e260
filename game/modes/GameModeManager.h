#pragma once
// The way of playing chosen by the menus before a match. The current one is the session's
// gameMode; the match never reads it, it asks the mode's rules.

#include "game/state/SessionTypes.h"

class GameModeManager {
public:
    using Mode = GameMode;

    static const char* Name(Mode mode) { return GameModeName(mode); }
    // Accepts the names above; false for anything else.
    static bool Parse(const char* text, Mode& out) { return ParseGameMode(text, out); }
};
