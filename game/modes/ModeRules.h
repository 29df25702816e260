#pragma once
// The rules of each way of playing, in one object per mode: what the match asks of the versus
// mode, the knockout tournament, the challenges and the tutorial (the single match plays by
// the match's own defaults). Install() hands them to a session, which then gives the match the
// rules of its current mode.

#include "game/match/MatchRules.h"
#include "game/match/SingleMatchRules.h"
#include "game/state/GameSession.h"
#include "game/state/SessionTypes.h"

class VersusRules : public MatchRules {
public:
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
