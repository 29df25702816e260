#pragma once
// Plays the front end as a new user would: on each screen, after a moment of real time, it taps
// the button that leads on to the next match, through the same pointer routing a finger uses.
// In a match the autoplay bot plays; after the wanted number of matches it stops on the result
// screen. It lives for the whole run.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/state/SessionTypes.h"

class HouseAdCreative;
class RateDialogListener;

class MenuBot : public engine::Component {
public:
    int matchesWanted = 1;
    // The way of playing the bot is after. Versus and knockout are unlocked on the way (the
    // challenges, then a versus win) and played to their end: versus series (a match and its
    // rematch) until matchesWanted versus matches are played, then back to the main menu; the
    // knockout tournament to its result screen. A fresh save plays the tutorial first; the
    // tutorial wanted is played to its end and home, from a match's restart where it must.
    GameMode modeWanted = GameMode::Match;
    float lookTime = 0.6f;  // real seconds on a screen before the tap
    // Two people on this machine: "2 PLAYERS", a key of each keyboard half on the join screen,
    // then PLAY; done back at the main menu after the wanted matches.
    bool twoPlayerWanted = false;

    // Matches started, the tutorial not counted (it comes first on a fresh save).
    int matchesStarted() const { return matchesStarted_; }
    int tutorialsStarted() const { return tutorialsStarted_; }
    // The last wanted match is over and its result screen is up.
    bool done() const { return done_; }
    // Why the bot stopped short of what it was sent for (empty while it goes on): a person
    // refused versus for want of a network would not press it for ever either.
    const std::string& gaveUp() const { return gaveUp_; }

    // The names of the buttons that lead on from a screen, first choice first.
    static std::vector<std::string> WayOn(MenuState state, GameMode wanted = GameMode::Match);
    // Rewarded ads watched to their reward, ads closed.
    int rewardedWatched() const { return rewardedWatched_; }
    int adsClosed() const { return adsClosed_; }

protected:
    void Awake() override;
    void Update() override;

private:
    // What stands over the screens (an ad, the rating dialog) is dealt with first, as a person
    // would; true while something was in the way.
    bool HandleOverlays();
    bool FindNamed(const char* name) const;  // a button of that name showing now
    bool TapNamed(const char* name);
    // One step in the power shop: fill the holders with what it can have; false when done.
    bool ShopStep();
    // On the join screen: the next person presses a key of their half; false when both sit.
    bool JoinStep();
    // On the profile's first visit: a name typed on the screen's keyboard; false when done.
    bool NameStep();
    bool named_ = false;
    int nameKeys_ = 0;
    // One step at the character cards: unlock one it can pay for; false when done.
    bool CardsStep();
    // On the main menu before a match: to the character cards when a character is within its
    // coins, else, short of coins with ads about, to the coin shop. True when it went.
    bool SideTrip();
    // In the coin shop: the two-ad pack watched to its coins, one ad a look.
    bool CoinShopStep();
    // In a match: once, a little after kick-off, the pause screen's free card is taken.
    bool FreeCardStep();
    // At the free-try offer: the first card on offer, once; false when done.
    bool FreeTryStep();
    int coinBuys_ = 0;        // coin cards bought this shop visit (one a visit: it saves)
    int packAds_ = 0;         // coin-shop ads asked this visit
    bool cardsTrip_ = false;  // side trips since the last match
    bool coinsTrip_ = false;
    bool freeCardTried_ = false;  // this match's free card
    float inPlay_ = 0;            // real seconds of this match seen
    // In a match of another mode, the pause button: its restart plays the tutorial.
    void PauseForTutorial();
    static constexpr float kMatchLook = 5.0f;  // real seconds of a match before that pause
    static constexpr int kShopTapsPerVisit = 12;
    int shopTaps_ = 0;
    bool shopGaveUp_ = false;
    MenuState shown_ = MenuState::GamePlay;
    std::string gaveUp_;
    float onOverlay_ = 0;
    // What stood over the screens at the last look, kept while it stands.
    engine::Ref<HouseAdCreative> ad_;
    engine::Ref<RateDialogListener> dialog_;
    bool askedForAd_ = false;           // this screen's rewarded offer was tried once
    std::set<std::string> tappedOnce_;  // buttons a run taps once only
    int rewardedWatched_ = 0;
    int adsClosed_ = 0;
    float onScreen_ = 0;
    int matchesStarted_ = 0;
    int stadiumVisits_ = 0;
    // Real seconds waited for a stadium's ad to come back; past the patience, no thanks.
    static constexpr float kAdPatience = 15;
    float adWait_ = 0;  // the stadium screen offers the next of the three each visit
    int tutorialsStarted_ = 0;
    bool seriesPlayed_ = false;  // a versus summary was shown
    int versusMatches_ = 0;
    bool done_ = false;
};
