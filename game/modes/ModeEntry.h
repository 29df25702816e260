#pragma once
// Where a mode goes on its way to its screen: through the power shop when the user has
// power kinds to fill holders with; the shop's Play then opens the mode's screen.

#include "game/state/GameConstants.h"
#include "game/state/SessionTypes.h"

namespace ModeEntry {

inline MenuState Next(MenuState modeScreen) {
    return GameConstants::GetMaxPowerCollection() > 0 ? MenuState::PowerShopMenu : modeScreen;
}

}  // namespace ModeEntry
