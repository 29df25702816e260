#pragma once
// The single match against the opponent at its stored strength: the match's own rules, which
// every other mode starts from.

#include "game/match/MatchRules.h"

class SingleMatchRules : public MatchRules {
public:
    // A won level is paid; a win that unlocks a power kind shows the chest first.
    void AfterResult(bool win) const override;
    void AfterPowerChest(HudButtonListener& hud) const override;
};
