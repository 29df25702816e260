#pragma once
// Two people on one machine, the second playing the opponent's footballer: the single match's
// clock, goals and extra time, the keepers still the computer's. The opponent's timed powers
// are off (each person fires their own cards), and the result pays nothing and is kept
// nowhere: it is a friend's match, not the user's career.

#include "game/match/MatchRules.h"

class TwoPlayerRules : public MatchRules {
public:
    static const TwoPlayerRules& Shared();

    bool OpponentIsPerson() const override { return true; }
    bool OpponentFiresCards() const override { return false; }
    Scoreboard ScoreboardKind() const override { return Scoreboard::Plain; }
    bool RefillShowsAdMarker() const override { return false; }
    bool ExhaustedCardOffersAd() const override { return false; }
    bool SpentCardShowsMarker() const override { return false; }
    bool OffersRating() const override { return false; }
    // Nothing is written; the result panel's button goes back to the menus.
    void AfterResult(bool win) const override;
    void AfterPowerChest(HudButtonListener& /*hud*/) const override {}
};
