/*
 * Shows the result of a finished match, pays its reward and leads the player on. Awake claims the
 * one open result screen in the session; Start then opens the win or the lose panel, for which
 * BuildInterface has to have filled screen. A win sets payoutDue_, waits while the coins burst,
 * pays and only then shows its buttons, while OnDestroy pays if the screen closes sooner. The
 * leaving_ flag lets one button at a time take the player away, and skipLevel tells what a watched
 * advertisement was for. Closing clears the session's win flags.
 */
#include "game/modes/MatchEndListner.h"

#include "game/ads/GameAnalytics.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/ModeRules.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::GameObject;
using engine::Ref;

namespace {

void SetText(const Ref<engine::Text>& label, const char* text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

void SetGameplayCanvas(bool on) {
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        hud->SetGameplayCavas(on);
    }
}

void LoadingOverlay() {
    if (GameLogic* logic = GameLogic::instance()) {
        logic->SetLoadingCanvas(true);
    }
}

// The stadium's crowd and ambience go quiet under a result.
void StopStadiumSounds() {
    if (SoundManager* sound = SoundManager::instance()) {
        for (const Ref<engine::AudioSource>& source :
             {sound->audienceSource, sound->ambienceSource}) {
            if (engine::AudioSource* s = source.Get()) {
                s->Stop();
            }
        }
    }
}

// The modes whose result screen goes on with the tournament or the challenges; the others
// (the single match) replay and go home.
constexpr float kThreeButtonWidth = 320;
constexpr float kThreeButtonStep = 350;

bool GoesOn(GameMode mode) {
    return mode == GameMode::Knockout || mode == GameMode::Challenges;
}

}  // namespace

// 0 means the mode pays nothing through this screen, and the rest builds on it: the reward row and
// the double offer stay hidden, and there is no coin burst or sound. The cases are listed without
// a default, so a compiler can point out a mode that was added and not handled.
int MatchEndListner::RewardFor(GameMode mode) {
    switch (mode) {
        case GameMode::Challenges:
            return kChallengeReward;
        case GameMode::Knockout:
            return kTrophyReward;
        case GameMode::Match:
        case GameMode::VSMode:
        case GameMode::Tutorial:
            break;
    }
    return 0;
}

// Returns false with screen empty when the layout does not build; Start handles that case. The
// paths must match the node names in the layout.
bool MatchEndListner::BuildInterface(ScreenLayout& layout) {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_HomeBtn", this, &MatchEndListner::OnClick_HomeBtn)
        .Add("OnClick_NextChallenge", this, &MatchEndListner::OnClick_NextChallenge)
        .Add("OnClick_RestartChallenge", this, &MatchEndListner::OnClick_RestartChallenge)
        .Add("OnClick_Restart", this, &MatchEndListner::OnClick_Restart)
        .Add("OnClick_SkipLevel", this, &MatchEndListner::OnClick_SkipLevel)
        .Add("OnClick_ClaimBtn", this, &MatchEndListner::OnClick_ClaimBtn);
    screen = layout.Build(handlers);
    if (!screen) {
        return false;
    }
    screen->transform().SetParent(&transform(), false);
    const auto node = [this](const char* path) { return ScreenLayout::Find(screen, path); };
    const auto text = [this](const char* path) {
        return ScreenLayout::Find<engine::Text>(screen, path);
    };
    winUI = node("WinUI");
    loseUI = node("LoseUI");
    homebtn = node("LoseUI/HomeBtn");
    lose_retryBtn = node("LoseUI/RetryBtn");
    lose_replayBtn = node("LoseUI/ReplayBtn");
    skilLevelBtn = node("LoseUI/SkipBtn");
    adButton = node("WinUI/AdButton");
    doubleRWText = text("WinUI/AdButton/DoubleRWText");
    rewardRow = node("WinUI/Reward");
    coinText = text("WinUI/Reward/CoinText");
    if (const Ref<GameObject> coinPos = node("WinUI/Reward/CoinPos")) {
        mainCoinPos = &coinPos->transform();
    }
    winScore = text("WinUI/Score");
    loseScore = text("LoseUI/Score");
    matchTag = node("WinUI/MatchTag");
    matchDesc = node("WinUI/MatchDesc");
    win_restartBtn = node("WinUI/RestartBtn");
    win_restartBtnTxt = text("WinUI/RestartBtn/Label");
    win_nextBtn = node("WinUI/NextBtn");
    win_nextBtnText = text("WinUI/NextBtn/Label");
    win_homeBtnImage = ScreenLayout::Find<engine::Image>(screen, "WinUI/NextBtn/Icon");
    win_replayBtn = node("WinUI/ReplayBtn");
    win_homeBtn = node("WinUI/HomeBtn");
    // Taken from the layout's HomeIcon image and put on the next button when a knockout trophy
    // turns that button into the way home.
    if (const Ref<engine::Image> icon = ScreenLayout::Find<engine::Image>(screen, "HomeIcon")) {
        homeIcon = icon->sprite;
    }
    return true;
}

void MatchEndListner::Awake() {
    // A refused screen returns before published_ is set, so its Start and OnDestroy do nothing: it
    // neither pays nor withdraws the screen that is already open.
    if (!GameSession::Current().Publish(*this)) {
        engine::Log::Debug("result screen: one is open already; the second closes");
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
    RewardedAdRequest& ad = gameObject().AddComponent<RewardedAdRequest>();
    // The callbacks hold a Ref and look it up on each call rather than capturing this, so an
    // answer that comes after the screen is gone finds nothing and is dropped.
    const engine::Ref<MatchEndListner> self(this);
    ad.onReward = [self] {
        if (MatchEndListner* live = self.Get()) {
            live->OnCompleteRW();
        }
    };
    ad.onNoAd = [self] {
        if (MatchEndListner* live = self.Get()) {
            live->OnFailRW();
        }
    };
    rewardedAd_ = ad;
}

void MatchEndListner::Start() {
    if (!published_) {
        return;
    }
    const GameSession& session = GameSession::Current();
    // A trophy counts as a win by itself: either flag opens the win panel.
    const bool won = session.isPlayerWon || session.playerWinTrophy;
    if (!screen) {
        // Its layout did not build (the reason is logged): the result still counts, and the
        // player is taken home rather than left on a stopped pitch.
        payoutDue_ = won;
        // Paying comes before the request to leave. It also clears payoutDue_, so OnDestroy does
        // not pay again.
        PayOut();
        engine::Time::SetTimeScale(1);
        LeaveFor(MenuState::LoadingMenu);
        return;
    }
    GameSFX::SetBGMusic(true);
    SetGameplayCanvas(false);
    for (const Ref<GameObject>* hidden :
         {&winUI, &loseUI, &homebtn, &win_restartBtn, &win_nextBtn, &win_replayBtn, &win_homeBtn}) {
        engine::SetActive(*hidden, false);
    }
    // The doubled reward is offered once the payout is made.
    engine::SetActive(adButton, false);

    const bool challenges = session.gameMode == GameMode::Challenges;
    // The challenge's tag and description mean nothing after any other match.
    engine::SetActive(matchTag, challenges && !GameConstants::GetChallengesCompleted());
    engine::SetActive(matchDesc, challenges);
    if (challenges && GameConstants::GetChallengeNo() == kFinalChallenge) {
        if (engine::Text* desc = matchDesc ? matchDesc->GetComponent<engine::Text>() : nullptr) {
            desc->text = "NEXT MATCH";
        }
    }
    engine::SetActive(rewardRow, RewardFor(session.gameMode) > 0);
    ShowScore(!challenges && RewardFor(session.gameMode) == 0);
    if (session.gameMode == GameMode::Knockout) {
        SetUpKnockout();
    }
    if (won) {
        OpenWin();
    } else {
        OpenLose();
    }
}

// Where the screen pays nothing, it shows how the match ended instead: the panel would be empty.
void MatchEndListner::ShowScore(bool wanted) {
    const GameLogic* match = GameLogic::instance();
    for (const Ref<engine::Text>* label : {&winScore, &loseScore}) {
        if (engine::Text* t = label->Get()) {
            t->gameObject().SetActive(wanted && match != nullptr);
            if (match != nullptr) {
                t->text = engine::Str(match->playerGoals, " - ", match->enemyGoals);
            }
        }
    }
}

void MatchEndListner::SetUpKnockout() {
    if (GameSession::Current().playerWinTrophy) {
        // The cup itself above the prize: the tournament is won, not just a match.
        engine::SetActive(ScreenLayout::Find(screen, "WinUI/Trophy"), true);
        // The texts are fixed, not taken from RewardFor: a change of kTrophyReward has to be made
        // here too, and in OnCompleteRW for the doubled figure.
        SetText(coinText, "1000");
        SetText(doubleRWText, "2000");
        if (engine::Image* icon = win_homeBtnImage.Get(); icon != nullptr && homeIcon) {
            icon->sprite = homeIcon;
        }
        SetText(win_nextBtnText, "HOME");
    }
    SetText(win_restartBtnTxt, "REPLAY");
    engine::SetActive(skilLevelBtn, false);
}

void MatchEndListner::OpenWin() {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        // By the time a won challenge is shown, the number already points at the next one, hence
        // the 1 taken off: with 5 stored, challenge 4 is reported. OpenLose sends the number as it
        // is, since a loss does not move it.
        analytics->SendChallengesAnalysis(GameAnalytics::GameState::completed,
                                          GameConstants::GetChallengeNo() - 1);
        analytics->SendDoubleRewardAnalysis(GameAnalytics::State::shown);
        analytics->SendMenusAnalysis(GameAnalytics::MenuState::match_end_menu);
    }
    engine::SetActive(winUI, true);
    // Set before the routine starts, so a screen closed during the wait in SpawnCoins is still
    // paid for by OnDestroy.
    payoutDue_ = true;
    StartCoroutine(SpawnCoins());
    StopStadiumSounds();
}

void MatchEndListner::OpenLose() {
    const GameMode mode = GameSession::Current().gameMode;
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        if (mode == GameMode::Challenges) {
            analytics->SendChallengesAnalysis(GameAnalytics::GameState::completed,
                                              GameConstants::GetChallengeNo());
        }
        analytics->SendMenusAnalysis(GameAnalytics::MenuState::lose_summary_menu);
    }
    engine::Time::SetTimeScale(1);
    engine::SetActive(loseUI, true);
    engine::SetActive(homebtn, true);
    engine::SetActive(lose_retryBtn, GoesOn(mode));
    engine::SetActive(lose_replayBtn, !GoesOn(mode));
    if (mode == GameMode::Challenges) {
        engine::SetActive(skilLevelBtn, true);
        if (engine::Button* skip =
                skilLevelBtn ? skilLevelBtn->GetComponent<engine::Button>() : nullptr) {
            // A skip is bought with an advertisement, so it needs the ad framework.
            skip->SetInteractable(AdController::instance() != nullptr);
        }
    } else {
        engine::SetActive(skilLevelBtn, false);
    }
    StopStadiumSounds();
}

// The burst is only for show and is left out without its controller or a reward; the coins are
// added by PayOut. The wait runs in real time because OpenWin, unlike OpenLose, leaves the time
// scale as it found it, and that may be stopped. The win buttons come last, so none of them can be
// pressed before the payout.
engine::Routine MatchEndListner::SpawnCoins() {
    const int reward = RewardFor(GameSession::Current().gameMode);
    RoyalCollectingController* burst = RoyalCollectingController::_instance();
    if (burst != nullptr && reward > 0) {
        burst->popPosition = mainCoinPos;
        burst->itemDisplayer = GameSession::Current().coinDisplay;
        burst->CollectItemByRewardedAd(kBurstCoins);
    }
    co_await engine::WaitForSecondsRealtime(kPayoutDelay);
    PayOut();
    ShowWinButtons();
}

// May be called repeatedly and pays at most once for each time payoutDue_ is set. Start calls it
// when there is no panel, SpawnCoins after its wait, and OnDestroy as the last chance. The coin
// sound plays only when the store kept the write and the mode has a reward.
void MatchEndListner::PayOut() {
    if (!payoutDue_) {
        return;
    }
    payoutDue_ = false;
    paid_ = true;
    const GameMode mode = GameSession::Current().gameMode;
    if (PayResult(mode) && RewardFor(mode) > 0) {
        GameSFX::PlayCoinSound();
    }
}

bool MatchEndListner::PayResult(GameMode mode) {
    const int reward = RewardFor(mode);
    // One transaction holds the win mark, the rank, the coins and the owed mark. If the owed mark
    // were cleared in a separate write, a stop between the two could lose the prize or let PayOwed
    // pay it a second time.
    return GameConstants::WriteTogether([&] {
        GameConstants::SetWonLastMatch(1);
        const int challenge = GameConstants::GetChallengeNo();
        // The number is already that of the next challenge. With 4 stored the rank becomes 5; with
        // 5 stored the rank stays, since only even numbers move it.
        if (mode == GameMode::Challenges && challenge % 2 == 0) {
            GameConstants::SetPlayerRank(challenge + 1);
        }
        if (reward > 0) {
            GameConstants::AddCoinsInTotal(reward);
        }
        if (mode == GameMode::Challenges &&
            GameConstants::GetOwed() == GameConstants::Owed::ChallengeWin) {
            GameConstants::SetOwed(GameConstants::Owed::None);
        }
    });
}

// Settles what a run that stopped before its payout left behind, as recorded by GetOwed. A
// challenge win goes through PayResult, which clears the mark along with the payment; versus
// results go through VersusRules::Settle.
void MatchEndListner::PayOwed() {
    switch (GameConstants::GetOwed()) {
        case GameConstants::Owed::None:
            return;
        case GameConstants::Owed::ChallengeWin:
            engine::Log::Warning(engine::Str(
                "the last challenge won was not paid before the game stopped: ", kChallengeReward,
                " coins paid now"));
            PayResult(GameMode::Challenges);
            return;
        case GameConstants::Owed::VersusWin:
        case GameConstants::Owed::VersusLoss: {
            const bool win = GameConstants::GetOwed() == GameConstants::Owed::VersusWin;
            engine::Log::Warning(
                engine::Str("the last versus match was not settled before the game stopped: ",
                            win ? "its pot is paid now" : "its result is recorded now"));
            VersusRules::Settle(win);
            return;
        }
    }
}

void MatchEndListner::ShowWinButtons() {
    // Knockout gets restart and next, challenges get those and home, and the remaining modes get
    // replay and home.
    const bool goesOn = GoesOn(GameSession::Current().gameMode);
    engine::SetActive(win_restartBtn, goesOn);
    engine::SetActive(win_nextBtn, goesOn);
    engine::SetActive(win_replayBtn, !goesOn);
    // A challenge won offers the way home too, beside the retry and the next challenge: the
    // player may stop here. The three share the row.
    const bool challenges = GameSession::Current().gameMode == GameMode::Challenges;
    engine::SetActive(win_homeBtn, !goesOn || challenges);
    if (challenges) {
        const Ref<GameObject>* row[] = {&win_restartBtn, &win_nextBtn, &win_homeBtn};
        for (int i = 0; i < 3; ++i) {
            if (GameObject* b = row[i]->Get()) {
                engine::RectTransform& rect = engine::RectTransform::Of(*b);
                rect.sizeDelta.x = kThreeButtonWidth;
                // i - 1 gives -350, 0 and 350 for restart, next and home; with a width of 320 that
                // leaves 30 between neighbours.
                rect.anchoredPosition.x = kThreeButtonStep * static_cast<float>(i - 1);
            }
        }
    }
    const GameMode mode = GameSession::Current().gameMode;
    engine::SetActive(
        adButton, RewardFor(mode) > 0 && !hasTakenReward && AdController::instance() != nullptr);
}

void MatchEndListner::OnDestroy() {
    if (!published_) {
        return;
    }
    // Covers a win closed during the payout wait; it does nothing when the payout was already made
    // or the match was lost.
    PayOut();
    GameSession* session = GameSession::Find();
    if (session == nullptr) {
        return;  // the run is ending
    }
    session->Withdraw(*this);
    GameSFX::SetBGMusic(false);
    // Left set, these could make the next result screen open as a win, since Start reads them.
    session->isPlayerWon = false;
    session->playerWinTrophy = false;
    // Play resumes, unless the replay opened the power shop over the result: that screen is up
    // now, and its header keeps its back button and the coins.
    if (session->currentState != MenuState::PowerShopMenu) {
        session->RequestMenu(MenuState::GamePlay);
    }
}

// ---------------------------------------------------------------- leaving

bool MatchEndListner::BeginLeaving() {
    // The first button pressed takes the flag. LeaveFor later replaces it with the answer of
    // RequestMenu, so after a refusal the buttons work again.
    if (leaving_) {
        return false;
    }
    leaving_ = true;
    return true;
}

bool MatchEndListner::LeaveFor(MenuState state) {
    leaving_ = GameSession::Current().RequestMenu(state);
    return leaving_;
}

void MatchEndListner::CompleteChallengeSet() {
    // Both writes go together, so a stop between them cannot leave the set marked complete with
    // the old number still stored.
    GameConstants::WriteTogether([] {
        GameConstants::ChallengesCompleted();
        GameConstants::SetChallengeNo(0);
    });
}

void MatchEndListner::Close() {
    engine::Destroy(gameObject());
}

// The challenge scene plays the next attempt in place once its summary closes; after the
// challenges that lead to the final match (and without a controller) the way on is through the
// menus.
void MatchEndListner::BackToChallenge() {
    GameSession& session = GameSession::Current();
    // Copied first because the block below may clear the flag, and the choice between staying in
    // the scene and leaving it depends on its old value.
    const bool leaveScene = session.fromMatchChallenge;
    if (session.fromMatchChallenge && GameConstants::GetChallengeNo() == kChallengeCount) {
        CompleteChallengeSet();
        session.fromMatchChallenge = false;
    }
    ChallengeController* controller = ChallengeController::instance();
    if (controller != nullptr && !leaveScene) {
        controller->summaryMenu = false;
        SetGameplayCanvas(true);
        Close();
        return;
    }
    if (LeaveFor(MenuState::LoadingMenu)) {
        SetGameplayCanvas(true);
        Close();
    }
}

// Esc (pad B): the panel's way home, where it shows one; false where it shows none yet.
bool MatchEndListner::OnClick_Back() {
    for (const Ref<GameObject>* home : {&win_homeBtn, &homebtn}) {
        // activeInHierarchy rather than the node's own state: a button counts only when its panel
        // is shown too. During the payout wait of a win neither one is.
        if (const GameObject* b = home->Get(); b != nullptr && b->activeInHierarchy()) {
            OnClick_HomeBtn();
            return true;
        }
    }
    // The knockout trophy's next button is its way home.
    if (const GameObject* next = win_nextBtn.Get();
        next != nullptr && next->activeInHierarchy() &&
        GameSession::Current().gameMode == GameMode::Knockout) {
        OnClick_NextChallenge();
        return true;
    }
    return false;
}

// The double-reward offer was passed over: sent by each button that leaves the screen.
void MatchEndListner::ReportClosed() const {
    // Has to run before BeginLeaving, which sets the flag tested here; a second press while the
    // player is leaving then reports nothing.
    if (!hasTakenReward && !leaving_) {
        GameAnalytics::DoubleRewardReport(GameAnalytics::State::closed);
    }
}

void MatchEndListner::OnClick_HomeBtn() {
    ReportClosed();
    if (!BeginLeaving()) {
        return;
    }
    LoadingOverlay();
    GameSFX::PlayerButtonSound();
    engine::Time::SetTimeScale(1);
    GameSession& session = GameSession::Current();
    // After the last challenge of the set the set is marked complete and the number returns to 0;
    // leaving earlier keeps the number.
    if (session.fromMatchChallenge && GameConstants::GetChallengeNo() == kChallengeCount) {
        CompleteChallengeSet();
    }
    session.fromMatchChallenge = false;
    LeaveFor(MenuState::LoadingMenu);
}

void MatchEndListner::OnClick_NextChallenge() {
    ReportClosed();
    const GameMode mode = GameSession::Current().gameMode;
    // The mode is tested first: the other way round, a mode that does not go on would return with
    // leaving_ set, and the buttons would stop working.
    if (!GoesOn(mode) || !BeginLeaving()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    engine::Time::SetTimeScale(1);
    if (mode == GameMode::Knockout) {
        LoadingOverlay();
        LeaveFor(MenuState::LoadingMenu);
        return;
    }
    GameSFX::SetBGMusic(false);
    GameSFX::AmbienceSound();
    BackToChallenge();
}

void MatchEndListner::OnClick_RestartChallenge() {
    ReportClosed();
    GameSession& session = GameSession::Current();
    if (!GoesOn(session.gameMode) || !BeginLeaving()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    engine::Time::SetTimeScale(1);
    if (session.gameMode == GameMode::Knockout) {
        session.replayKO = true;  // the menus open team selection for a new tournament
        if (LeaveFor(MenuState::LoadingMenu)) {
            GameAnalytics::ReportMatch(GameAnalytics::MatchType::knockout_mode,
                                       GameAnalytics::GameState::restarted);
            Close();
        } else {
            // The request was refused, so the mark is taken back; left set, it would steer a later
            // return to the menus into team selection.
            session.replayKO = false;
        }
        return;
    }
    GameSFX::SetBGMusic(false);
    GameSFX::AmbienceSound();
    // Read before BackToChallenge, which can close the screen, and closing clears isPlayerWon.
    const bool won = session.isPlayerWon;
    BackToChallenge();
    if (ChallengeController* controller = ChallengeController::instance()) {
        controller->ResetChallangeData(won);
    } else if (won) {
        GameConstants::AddChallengeNo(-1);  // the challenge just won, again
    }
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        // Sent after the number was put back: with 5 stored after winning challenge 4, the branch
        // without a controller makes it 4, and 4 is reported.
        analytics->SendChallengesAnalysis(GameAnalytics::GameState::retry,
                                          GameConstants::GetChallengeNo());
    }
}

void MatchEndListner::OnClick_Restart() {
    ReportClosed();
    if (!BeginLeaving()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::vsmatch_mode,
                               GameAnalytics::GameState::restarted);
    // With power cards collected the replay goes through the power shop; without them, or
    // while this build has no shop, the match starts again at once.
    const GameSession& session = GameSession::Current();
    // screenExists is a callback that may be unset, so it is tested before it is called.
    const bool shop = session.screenExists && session.screenExists(MenuState::PowerShopMenu);
    // LeaveFor stands last because it makes the request: it must run only when there are cards to
    // use and a shop to open.
    if (GameConstants::GetMaxPowerCollection() > 0 && shop && LeaveFor(MenuState::PowerShopMenu)) {
        Close();
        return;
    }
    // A refused shop request has set leaving_ back to false in LeaveFor; the replay needs it true
    // so that the buttons do not act during the delay.
    leaving_ = true;
    LoadingOverlay();
    engine::Time::SetTimeScale(1);
    StartCoroutine(ReplayAfterOverlay());
}

engine::Routine MatchEndListner::ReplayAfterOverlay() {
    co_await engine::WaitForSecondsRealtime(kReplayDelay);
    engine::Engine& engine = engine::Engine::Current();
    // Loading the active scene again by its own name starts the match afresh. The real-time wait
    // before it leaves frames in which the overlay can appear.
    engine.scenes().LoadScene(engine.scenes().activeSceneName());
    GameSession::Current().RequestMenu(MenuState::GamePlay);
    Close();
}

void MatchEndListner::OnClick_SkipLevel() {
    RewardedAdRequest* ad = rewardedAd_.Get();
    if (leaving_ || ad == nullptr || AdController::instance() == nullptr) {
        return;  // without the framework a skip cannot be bought
    }
    GameSFX::PlayerButtonSound();
    // Both offers share one advertisement request, so this flag tells OnCompleteRW which of them
    // was bought. OnClick_ClaimBtn sets it to false for the same reason.
    skipLevel = true;
    ad->Ask();
}

void MatchEndListner::OnClick_ClaimBtn() {
    RewardedAdRequest* ad = rewardedAd_.Get();
    if (leaving_ || hasTakenReward || ad == nullptr) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameAnalytics::DoubleRewardReport(GameAnalytics::State::clicked);
    skipLevel = false;
    ad->Ask();
}

void MatchEndListner::OnCompleteRW() {
    // An answer that arrives once the player is on the way out is ignored, for a skip as for a
    // doubled reward.
    if (leaving_) {
        return;
    }
    const GameMode mode = GameSession::Current().gameMode;
    // Set for a skip as well, which keeps ReportClosed silent when the skip goes on through
    // OnClick_NextChallenge.
    hasTakenReward = true;
    if (skipLevel) {
        skipLevel = false;
        if (GameAnalytics* analytics = GameAnalytics::instance()) {
            // Sent before the number moves on, so the skipped challenge is the one reported.
            analytics->SendChallengesAnalysis(GameAnalytics::GameState::skip,
                                              GameConstants::GetChallengeNo());
        }
        // The failed challenge counts as done: on to the next one.
        if (ChallengeController* controller = ChallengeController::instance()) {
            controller->UpdateForNextChallenge();
        } else {
            GameConstants::AddChallengeNo(1);
        }
        OnClick_NextChallenge();
        return;
    }
    GameAnalytics::DoubleRewardReport(GameAnalytics::State::successfull);
    const int doubled = 2 * RewardFor(mode);
    if (doubled <= 0) {
        return;
    }
    // Fixed texts again: they have to match twice the rewards in RewardFor.
    SetText(coinText, mode == GameMode::Knockout ? "2000" : "400");
    engine::SetActive(adButton, false);
    StartCoroutine(PayDouble(doubled));
}

engine::Routine MatchEndListner::PayDouble(int coins) {
    if (RoyalCollectingController* burst = RoyalCollectingController::_instance()) {
        burst->popPosition = mainCoinPos;
        burst->itemDisplayer = GameSession::Current().coinDisplay;
        burst->CollectItemByRewardedAd(kBurstCoins);
    }
    // Paid at once: a screen left while the coins fly must not lose what the ad earned.
    GameConstants::AddCoinsInTotal(coins);
    GameSFX::PlayCoinSound();
    co_return;
}

void MatchEndListner::OnFailRW() {
    // The skip is forgotten, so a later reward is not taken for one. leaving_ and hasTakenReward
    // stay as they are, and the player can ask again.
    skipLevel = false;
    PluginCallbacksManager::Toast(kNoVideoText);
}
