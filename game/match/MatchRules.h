#pragma once
// What the way of playing decides in a match. The match asks these questions and never checks
// the mode itself; each mode answers them in one object of its own (game/modes/), and these
// defaults are the single match against the opponent at its stored strength.
//
// Rules are stateless and shared: the current ones come from the session's rulesFor with the
// session's mode (the modes install it), and are the single match's (SingleMatchRules) when
// nothing is installed.

#include <utility>

#include "game/state/GameConstants.h"

class GameLogic;
class HudButtonListener;

class MatchRules {
public:
    virtual ~MatchRules() = default;

    // The rules for the session's current mode.
    static const MatchRules& Current();
    // The single match's rules.
    static const MatchRules& Plain();

    // --- kick-off and spawning
    // The opponent's character template index.
    virtual int OpponentIndex() const { return GameConstants::GetOpponentImage(); }
    // Right after both footballers spawned (the tutorial takes its references and starts
    // without the opponent and its keeper).
    virtual void OnSpawned(GameLogic& /*logic*/) const {}
    // Whether the countdown runs, kick-off starts the footballers and a goal restarts play
    // (some challenges start their own movers and decide what follows a goal).
    virtual bool RunsKickOff() const { return true; }
    // When the match scene starts, after the first countdown began (the versus mode reports
    // the match start).
    virtual void OnMatchStart() const {}
    // What the scoreboard shows above the pitch.
    enum class Scoreboard { Plain, Flags, Names, Hidden };
    virtual Scoreboard ScoreboardKind() const { return Scoreboard::Plain; }
    // Whether a second person plays the opponent's footballer on this machine (its computer
    // control and timed powers are off; each side gets a seat for its device).
    virtual bool OpponentIsPerson() const { return false; }
    // Whether the opponent's team is drawn at random for this match (else the saved one).
    virtual bool DrawsOpponentTeam() const { return false; }

    // Whether the match clock runs down to a result (the tutorial has no clock: a player takes
    // the time each step needs; a challenge that is not played as a match has none either).
    virtual bool RunsClock() const { return true; }

    // Whether field power-ups are placed on the pitch (not over a challenge's drills).
    virtual bool PlacesFieldPowerUps() const { return true; }

    // --- goals
    // Whether a goal stops play and restarts it from the spots (the tutorial runs its own).
    virtual bool GoalsStopPlay() const { return true; }

    // --- the user's footballer
    // Whether the user's footballer may take the ball now (tutorial steps withhold it).
    virtual bool UserMayTakeBall() const { return true; }
    // Whether releasing slide does nothing now (the tutorial's shooting step).
    virtual bool IgnoresSlideRelease() const { return false; }
    // The least charge a shot needs; a weaker release drops the ball instead.
    virtual float MinShotCharge() const { return 0; }

    // --- the opponent and the keepers
    // Whether the opponent fires power cards of its own.
    virtual bool OpponentFiresCards() const { return true; }
    // Whether the opponent carries the ball to the red area instead of a random spot.
    virtual bool OpponentRunsToRedArea() const { return false; }
    // How many rounds of extra strength the opponent gets on top of the saved one.
    virtual int OpponentExtraRounds() const { return 0; }
    // Added to the difficulty that decides how often the user's keeper is confused.
    virtual int KeeperConfusionBonus() const { return 0; }

    // --- power cards
    // Whether cards start full the first time they show.
    virtual bool CardsStartFull() const { return false; }
    // Whether cards with no stock show the advertisement marker when the match starts.
    virtual bool EmptyCardsShowMarker() const { return false; }
    // Whether a refilling card shows the marker while a rewarded video is available.
    virtual bool RefillShowsAdMarker() const { return true; }
    // Whether an exhausted card offers a rewarded video when tapped.
    virtual bool ExhaustedCardOffersAd() const { return true; }
    // Whether a card used up in this match shows the marker.
    virtual bool SpentCardShowsMarker() const { return true; }
    // Whether the cards being offered is reported to analytics.
    virtual bool ReportsCardsShown() const { return false; }
    // When the card manager starts (the knockout restocks in the power shop before later rounds).
    virtual void OnCardsStart() const {}
    // Seconds of one card refill step are drawn from this range.
    virtual std::pair<float, float> CardFillTimeRange() const { return {1.0f, 2.0f}; }

    // --- the result
    // At the final whistle: true when the mode takes the decided result on itself (a challenge
    // runs its own end), so no result screen is asked for after the splash.
    virtual bool TakesResult(bool /*win*/) const { return false; }
    // Whether the rating prompt may follow a goal splash.
    virtual bool OffersRating() const { return true; }
    // After the result splash and its 3 s of real time, with game time stopped: records the
    // result and asks for the screen that follows.
    virtual void AfterResult(bool win) const = 0;
    // The power chest's collect button: the screen that follows it.
    virtual void AfterPowerChest(HudButtonListener& hud) const = 0;
};
