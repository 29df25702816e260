#pragma once
// The rules of each way of playing, in one object per mode: what the match asks of the versus
// mode, the knockout tournament, the challenges and the tutorial (the single match plays by
// the match's own defaults). Install() hands them to a session, which then gives the match the
// rules of its current mode.

#include <string>

#include "game/match/MatchRules.h"
#include "game/match/SingleMatchRules.h"
#include "game/state/GameSession.h"
#include "game/state/SessionTypes.h"

// A versus series: each side stakes 200 coins into a pot of 400, the winner takes the pot, and
// one rematch may follow. The opponent is the AI at the saved strength, which rises with wins.
class VersusRules : public MatchRules {
public:
    static constexpr int kStake = 200;
    static constexpr int kPot = 2 * kStake;
    // Rematches a series allows.
    static constexpr int kRematches = 1;
    // Every this many wins counted by the level, the AI gets one step harder.
    static constexpr int kWinsPerStep = 3;
    static constexpr const char* kNames[] = {"Rocky99", "zeta_7", "Milo",
                                             "nina21",  "Kazu",   "bolt8"};

    struct Opponent {
        int image = 0;  // portrait and character index
        int team = 0;
        int rank = 1;
        std::string name;
    };
    // The opponent a search ends on: lastShown (the final portrait of the shuffle) unless it is
    // the user's own character, a team other than the user's, a rank in 1..userRank + 1.
    static Opponent Draw(int lastShown, int portraits, int userCharacter, int userTeam,
                         int userRank);
    // The opponent kept for the match and a rematch, in one write.
    static void SaveOpponent(const Opponent& opponent);
    static Opponent SavedOpponent();

    static bool CanStake(int coins) { return coins >= kStake; }
    // Takes the stake from the saved coins; false (and nothing taken) when they are short.
    static bool TakeStake();
    // Whether a search may start: the session's network check (reachable without one).
    static bool Online();
    // Versus refused for want of a network: counted, and told ("versus: NO INTERNET").
    static void RefuseOffline();

    enum class Rematch { Go, SeriesOver, CoinsShort };
    static Rematch MayRematch(int coins, int rematchesTaken);

    // Records a finished match in one write: the pot to a winner, the win count, the last
    // result, and on every kWinsPerStep-th win (by the saved level) a harder AI.
    // True when the AI got harder.
    static bool Settle(bool win);

    Scoreboard ScoreboardKind() const override { return Scoreboard::Names; }
    void OnMatchStart() const override;
    bool RefillShowsAdMarker() const override { return false; }
    bool ExhaustedCardOffersAd() const override { return false; }
    bool SpentCardShowsMarker() const override { return false; }
    bool OffersRating() const override { return false; }
    void AfterResult(bool win) const override;
    void AfterPowerChest(HudButtonListener& hud) const override;
};

class KnockoutRules : public MatchRules {
public:
    // Each round draws its opponent from the first eight characters.
    int OpponentIndex() const override;
    Scoreboard ScoreboardKind() const override { return Scoreboard::Flags; }
    int OpponentExtraRounds() const override;
    int KeeperConfusionBonus() const override;
    bool EmptyCardsShowMarker() const override { return true; }
    bool ReportsCardsShown() const override { return true; }
    void OnCardsStart() const override;
    void AfterResult(bool win) const override;
    void AfterPowerChest(HudButtonListener& /*hud*/) const override {}
};

class ChallengeRules : public MatchRules {
public:
    // Challenges 7 and 8 are played as whole matches; the others run without the countdown.
    static bool PlaysAsMatch();

    // Whether the challenge being played ends as a match (its definition says so; without
    // the controller, the numbers of the match challenge).
    static bool EndsAsMatch();

    void OnSpawned(GameLogic& logic) const override;
    bool RunsKickOff() const override { return PlaysAsMatch(); }
    bool RunsClock() const override { return EndsAsMatch(); }
    bool PlacesFieldPowerUps() const override { return EndsAsMatch(); }
    bool TakesResult(bool win) const override;
    Scoreboard ScoreboardKind() const override { return Scoreboard::Flags; }
    bool DrawsOpponentTeam() const override { return true; }
    float MinShotCharge() const override { return 0.2f; }
    bool OpponentFiresCards() const override;
    bool OpponentRunsToRedArea() const override;
    bool CardsStartFull() const override { return true; }
    bool RefillShowsAdMarker() const override { return false; }
    bool ExhaustedCardOffersAd() const override;
    bool ReportsCardsShown() const override;
    // The challenge decides its own end.
    void AfterResult(bool /*win*/) const override {}
    void AfterPowerChest(HudButtonListener& /*hud*/) const override {}
};

class TutorialRules : public MatchRules {
public:
    void OnSpawned(GameLogic& logic) const override;
    Scoreboard ScoreboardKind() const override { return Scoreboard::Hidden; }
    bool RunsClock() const override { return false; }
    bool GoalsStopPlay() const override { return false; }
    bool UserMayTakeBall() const override;
    bool IgnoresSlideRelease() const override;
    std::pair<float, float> CardFillTimeRange() const override { return {1.0f, 1.2f}; }
    // The tutorial decides its own end.
    void AfterResult(bool /*win*/) const override {}
    void AfterPowerChest(HudButtonListener& /*hud*/) const override {}
};

class ModeRules {
public:
    static const MatchRules& For(GameMode mode);
    // From now on the session's matches ask the rules of its current mode.
    static void Install(GameSession& session);
};
