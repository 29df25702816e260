#pragma once
// Where a mode goes on its way to its screen: through the power shop when the user has
// holders to fill. This build has no power shop yet, so every mode goes straight on; once the
// shop is in, the commented line replaces the return.

#include "game/state/GameConstants.h"
#include "game/state/SessionTypes.h"

namespace ModeEntry {

inline MenuState Next(MenuState modeScreen) {
    // return GameConstants::GetMaxPowerCollection() > 0 ? MenuState::PowerShopMenu : modeScreen;
    return modeScreen;
}

}  // namespace ModeEntry
