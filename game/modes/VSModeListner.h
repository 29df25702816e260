#pragma once
// The versus screens. Before a match (VSModeMenu) it stages the search for an opponent: the
// portraits shuffle, then a named opponent with a rank and a team is picked, both stakes go
// into the pot and the match loads. After the match (VSModeSummary) it shows who won, pays the
// pot to a winner and offers one rematch or the way home.
//
// A stake the user cannot pay is refused before the search: the coins alert says so in the
// shop's words and offers coins for a rewarded ad, after which the search starts. The summary
// records and pays a result only when it follows a match (afterVsMatch); opened any other way
// it just shows the saved opponent.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/modes/ModeRules.h"

// The run's versus series: how many rematches were taken since the series began.
struct VersusSeries {
    int playCount = 0;
};

class VSModeListner : public engine::Component {
public:
    static constexpr const char* kSearchLayout = "VSModeMenu";
    static constexpr const char* kSummaryLayout = "VSModeSummary";
    static constexpr float imageChangeDelay = 0.3f;  // real seconds between portraits
    static constexpr int kShortShuffle = 25;
    static constexpr int kLongShuffle = 50;
    // Real seconds the pot stands after the pick, and again once the stakes are in.
    static constexpr float kPotDelay = 2.0f;
    static constexpr float coinsAdjustDelay = 2.0f;  // before the pot moves to the winner
    static constexpr float kPotFlight = 1.5f;
    static constexpr int kBurstCoins = 10;
    static constexpr const char* kCantPlayText = "ONE REMATCH PER SERIES";

    explicit VSModeListner(bool isSummary = false) : summary(isSummary) {}
    // This is the summary screen.
    const bool summary;

    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> totalBetCoins, playerCoins, opponentCoins, oppName, playerRank,
        OpponentRank, status;
    engine::Ref<engine::Image> oppImage, oppFlag;
    engine::Ref<engine::GameObject> playerWin, playerLose, opponentWin, opponentLose;
    engine::Ref<engine::GameObject> totalCoinTab, rematchBtn, continueBtn, cantPlayMsg,
        notEnoughCoins, coinsAlertMsg;
    engine::Ref<engine::Transform> totalSpawnPos, playerCoinPos, opponentCoinPos;

    // The search has ended on an opponent, and the stake is taken.
    bool found() const { return found_; }
    bool staked() const { return staked_; }
    // The summary's buttons are up.
    bool settled() const { return settled_; }

    void StartFindingOpponent();
    void OnClick_ContinueBtn();
    void OnClick_RematchBtn();
    void OnClick_WatchForCoins();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowUser();
    void ShowOpponent(const VersusRules::Opponent& opponent);
    void OpenSearch();
    void OpenSummary();
    engine::Routine Search();
    engine::Routine Result(bool win);
    void Burst(const engine::Ref<engine::Transform>& from,
               const engine::Ref<engine::Transform>& to);

    engine::Ref<RewardedAdRequest> rewardedAd_;
    bool published_ = false;
    bool subscribed_ = false;
    bool searching_ = false;
    bool found_ = false;
    bool staked_ = false;
    bool settled_ = false;
    bool leaving_ = false;
};
