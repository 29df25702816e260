/*
 * Translates game modes to names and back through one table indexed by the enum's value.
 */
#include "game/modes/GameModeManager.h"

#include <cstring>

namespace {
constexpr const char* kNames[] = {"Match", "VSMode", "Tutorial", "Knockout", "Challenges"};
}

const char* GameModeManager::Name(Mode mode) { return kNames[static_cast<int>(mode)]; }

// The match is exact and case-sensitive; on failure out keeps its old value.
bool GameModeManager::Parse(const char* text, Mode& out) {
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) {
            out = static_cast<Mode>(i);
            return true;
        }
    }
    return false;
}
