#pragma once
// The result screen after a won single match, a challenge attempt or a whole knockout
// tournament. It is the screen of both MatchEndMenu and LoseSummaryMenu: what it shows follows
// the session's flags, not the state it was opened for. Won (isPlayerWon, or the knockout
// trophy), it records the win, pays the mode's reward and then offers its two buttons; lost, it
// offers home and a new attempt.
//
// One result screen at a time: a second one opened while it is up (a double tap on the power
// chest's collect button) removes itself, so a result is shown and paid once. Its buttons leave
// once: a second press, in the same frame or while the first one's transition runs, does
// nothing.
//
// The doubled reward and the skip of a challenge are bought with a rewarded advertisement. The
// reward pays once, and only for the ad this screen asked for; no ad shows the toast "No Video
// Ad Available". Without an ad framework the doubled-reward offer stays hidden and the skip
// button is shown disabled.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/SessionTypes.h"

class MatchEndListner : public engine::Component {
public:
    // Coins paid when the win panel opens, by the way of playing.
    static constexpr int kChallengeReward = 200;
    static constexpr int kTrophyReward = 1000;
    static int RewardFor(GameMode mode);
    // A result recorded as owed and never paid (the game stopped before its screen): paid now.
    static void PayOwed();
    // The win panel's writes for mode (the win, the rank, the reward) with the owed record
    // cleared, in one write; false when not kept.
    static bool PayResult(GameMode mode);
    // Seconds of real time between the win panel and its payout, with the coins' first flight;
    // the buttons show only then. Real time: game time stands still under a result.
    static constexpr float kPayoutDelay = 0.1f;
    // Seconds of real time the single match's replay waits behind the loading overlay.
    static constexpr float kReplayDelay = 2.0f;
    // Challenge number of the final challenge, and the saved number once all are won.
    static constexpr int kFinalChallenge = 7;
    static constexpr int kChallengeCount = 8;
    // Coins flown into the header for a reward.
    static constexpr int kBurstCoins = 10;

    // Builds the screen's interface from layout, bound to this component's handlers; false
    // (and one error line) when the layout does not build.
    bool BuildInterface(ScreenLayout& layout);

    // --- scene references, from the layout
    engine::Ref<engine::GameObject> screen;  // the built interface, a child of this object
    engine::Ref<engine::GameObject> winUI, loseUI, homebtn, adButton, skilLevelBtn;
    engine::Ref<engine::GameObject> win_restartBtn, win_nextBtn;
    // The single match's pair of win buttons: replay and home.
    engine::Ref<engine::GameObject> win_replayBtn, win_homeBtn;
    // The lose panel's new attempt: the challenge's retry, or the single match's replay.
    engine::Ref<engine::GameObject> lose_retryBtn, lose_replayBtn;
    engine::Ref<engine::Text> win_restartBtnTxt, win_nextBtnText, coinText, doubleRWText;
    engine::Ref<engine::Image> win_homeBtnImage;
    engine::SpriteRef homeIcon;
    engine::Ref<engine::GameObject> matchTag, matchDesc, rewardRow;
    // The final score, on the panels of the modes that pay nothing here.
    engine::Ref<engine::Text> winScore, loseScore;
    engine::Ref<engine::Transform> mainCoinPos;

    // --- run time
    bool skipLevel = false;
    bool hasTakenReward = false;
    // The win panel's payout has been made (or was refused by the store).
    bool paid() const { return paid_; }
    // A button has started leaving the screen.
    bool leaving() const { return leaving_; }

    // --- buttons
    void OnClick_HomeBtn();
    // Esc / pad B on the result: the panel's home button, when it shows one.
    bool OnClick_Back();
    void ReportClosed() const;
    void OnClick_NextChallenge();
    void OnClick_RestartChallenge();
    void OnClick_Restart();
    void OnClick_SkipLevel();
    void OnClick_ClaimBtn();

    // --- ad outcomes, for the ad this screen asked for
    void OnCompleteRW();
    void OnFailRW();
    static constexpr const char* kNoVideoText = "No Video Ad Available";

protected:
    // A second result screen removes itself here.
    void Awake() override;
    // Opens the win or the lose panel.
    void Start() override;
    // Pays a reward not paid yet (the screen went with its scene before the payout), then
    // tells the menus that play resumes.
    void OnDestroy() override;

private:
    void SetUpKnockout();
    void ShowScore(bool wanted);
    void OpenWin();
    void OpenLose();
    engine::Routine SpawnCoins();
    // Records the win and pays the mode's reward, in one group of saved writes.
    void PayOut();

    void ShowWinButtons();
    engine::Routine ReplayAfterOverlay();
    // The first press of any leaving button; false for every later one.
    bool BeginLeaving();
    // Asks for state; a refused request lets the buttons work again.
    bool LeaveFor(MenuState state);
    // The whole challenge set was won: it is marked done and starts again from the first.
    static void CompleteChallengeSet();
    void BackToChallenge();
    void Close();

    engine::Routine PayDouble(int coins);
    engine::Ref<RewardedAdRequest> rewardedAd_;
    bool published_ = false;
    bool paid_ = false;
    bool payoutDue_ = false;
    bool leaving_ = false;
};
