#pragma once
// What the modes tell of a run, one line at a time: the opponent and the pot of a versus
// match, each knockout round with its pairing and result, the trophy or the elimination; and
// the menus' own moments worth a line (a new profile name).
// The headless timeline prints it; nothing listens otherwise.

#include <string>

#include "engine/core/Event.h"

struct ModeStory {
    engine::Event<std::string> line;

    // Tells the session's listeners; nothing without a session.
    static void Tell(const std::string& text);
};
