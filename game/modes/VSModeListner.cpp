/*
 * Runs the versus screen in either of two forms, a search before a match and a summary after it.
 * Awake claims the session's place for the screen and builds the layout, Start subscribes to the
 * reward event and opens the right form, and OnDestroy undoes both. The search is a coroutine that
 * shuffles portraits, draws and saves an opponent, takes the stake and asks for the loading menu.
 * The summary settles a played match at once, then a second coroutine shows the pot moving and
 * brings up the buttons. What one form must tell the other goes through the session and saved
 * data, since each is a separate object.
 */
#include "game/modes/VSModeListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ads/GameAnalytics.h"
#include "game/modes/ModeStory.h"
#include "game/presentation/AlertMsg.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::Str;

namespace {

// The shop's words for a purchase the coins do not cover.
constexpr const char* kInsufficientCoins = "INSUFFICIENT COINS";

// An empty reference is passed over, so callers can write to a label without first asking whether
// the layout in use has it.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

// The member pointer lets one bounds check serve both characters and teams. With 5 items, indices
// 0 to 4 give a picture, while -1 and 5 give null.
template <class T>
engine::SpriteRef PictureAt(const std::vector<T>& items, int index, engine::SpriteRef T::*field) {
    return index >= 0 && index < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(index)].*field
               : nullptr;
}

engine::SpriteRef Portrait(int character) {
    return PictureAt(Catalog::Shared().characters, character, &CharacterEntry::portrait);
}

engine::SpriteRef Flag(int team) {
    return PictureAt(Catalog::Shared().teams, team, &TeamEntry::flag);
}

std::string TeamName(int team) {
    const auto& teams = Catalog::Shared().teams;
    return team >= 0 && team < static_cast<int>(teams.size())
               ? teams[static_cast<std::size_t>(team)].name
               : std::string("no team");
}

// The colour is set to opaque white together with the sprite, so a tint or transparency left on
// the image does not carry over to the new picture.
void SetPicture(const engine::Ref<engine::Image>& image, engine::SpriteRef sprite) {
    if (engine::Image* i = image.Get()) {
        i->sprite = std::move(sprite);
        i->color = engine::Colour{1, 1, 1, 1};
    }
}

// A flag shows only when there is a team to show.
void SetFlag(const engine::Ref<engine::Image>& image, int team) {
    // The flag is tested for null before it is moved into the image, because the move gives it
    // away. Without a team the image keeps its old sprite, but its object is hidden.
    engine::SpriteRef flag = Flag(team);
    if (engine::Image* i = image.Get()) {
        i->gameObject().SetActive(flag != nullptr);
    }
    if (flag) {
        SetPicture(image, std::move(flag));
    }
}

std::string Rank(int rank) {
    return Str("RANK ", rank);
}

// The count belongs to the session, not to this component, because the screen is destroyed on the
// way to each match and the series has to outlast it.
VersusSeries& Series() {
    return GameSession::Current().Own<VersusSeries>();
}

}  // namespace

void VSModeListner::Awake() {
    // A refused screen returns with published_ still false. That flag makes Start do nothing and
    // keeps OnDestroy from withdrawing the screen that was there first.
    if (!GameSession::Current().Publish(*this)) {
        engine::Log::Debug("versus: a screen is open already; the second closes");
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
    RewardedAdRequest& ad = gameObject().AddComponent<RewardedAdRequest>();
    // Both callbacks hold a reference instead of a bare pointer and look the alert up when they
    // run. An ad outcome that arrives after the screen or its box has gone therefore does nothing.
    const engine::Ref<VSModeListner> self(this);
    ad.onReward = [self] {
        VSModeListner* live = self.Get();
        engine::GameObject* box = live != nullptr ? live->coinsAlertMsg.Get() : nullptr;
        if (AlertMsg* alert = box != nullptr ? box->GetComponent<AlertMsg>() : nullptr) {
            alert->OnCompleteRW();  // pays 200 and then raises rwWatchForVsMode
        }
    };
    ad.onNoAd = [self] {
        VSModeListner* live = self.Get();
        engine::GameObject* box = live != nullptr ? live->coinsAlertMsg.Get() : nullptr;
        if (AlertMsg* alert = box != nullptr ? box->GetComponent<AlertMsg>() : nullptr) {
            alert->ShowNoRWAd();
        }
    };
    rewardedAd_ = ad;
    Build();
}

void VSModeListner::Build() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_ContinueBtn", this, &VSModeListner::OnClick_ContinueBtn)
        .Add("OnClick_RematchBtn", this, &VSModeListner::OnClick_RematchBtn)
        .Add("OnClick_WatchForCoins", this, &VSModeListner::OnClick_WatchForCoins);
    // The layout follows the summary flag alone, which is fixed at construction.
    screen = ScreenLayout::Load(summary ? kSummaryLayout : kSearchLayout).Build(handlers);
    engine::GameObject* built = screen.Get();
    // Without a built screen the references below stay empty, and StartFindingOpponent refuses to
    // start because it tests screen.
    if (built == nullptr) {
        return;
    }
    built->transform().SetParent(&transform(), false);
    auto text = [this](const char* path) { return ScreenLayout::Find<engine::Text>(screen, path); };
    auto node = [this](const char* path) { return ScreenLayout::Find(screen, path); };
    auto point = [this](const char* path) {
        return ScreenLayout::Find<engine::Transform>(screen, path);
    };
    totalBetCoins = text("Pot/Amount");
    playerCoins = text("Player/Stake/Amount");
    opponentCoins = text("Opponent/Stake/Amount");
    oppName = text("Opponent/Name");
    playerRank = text("Player/Rank");
    OpponentRank = text("Opponent/Rank");
    status = text("Status");
    oppImage = ScreenLayout::Find<engine::Image>(screen, "Opponent/Portrait");
    oppFlag = ScreenLayout::Find<engine::Image>(screen, "Opponent/Flag");
    playerWin = node("Player/Win");
    playerLose = node("Player/Lose");
    opponentWin = node("Opponent/Win");
    opponentLose = node("Opponent/Lose");
    totalCoinTab = node("Pot");
    rematchBtn = node("RematchBtn");
    continueBtn = node("ContinueBtn");
    cantPlayMsg = node("CantPlayMsg");
    notEnoughCoins = node("NotEnoughCoins");
    totalSpawnPos = point("Pot/Coin");
    playerCoinPos = point("Player/Stake/Coin");
    opponentCoinPos = point("Opponent/Stake/Coin");
    coinsAlertMsg = node("Alert");
    if (engine::GameObject* box = coinsAlertMsg.Get()) {
        // The box is active while the component is added, then returns to the state the layout
        // gave it, so building the alert does not change whether it shows.
        const bool shown = box->activeSelf();
        box->SetActive(true);
        AlertMsg& alert = box->AddComponent<AlertMsg>();
        alert.alertForVSMode = true;
        // AlertMsg binds its buttons each time it is enabled, using the references it holds at
        // that moment, so these must be filled in before the box is next shown. adBtn stays empty
        // here: this screen asks for ads through OnClick_WatchForCoins.
        alert.alertMsgTxt = text("Alert/Message");
        alert.exitBtn = node("Alert/CloseBtn");
        alert.storeBtn = node("Alert/StoreBtn");
        // Closing the alert or going to the store destroys this object, and the whole versus
        // screen with it. The box's default would be the topmost root of the tree, which may hold
        // more than this screen.
        alert.screenRoot = gameObjectRef();
        // This has to follow the storeBtn assignment, since it switches that button's object as
        // well as recording the choice.
        alert.SetShopBtns(true);
        box->SetActive(shown);
    }
}

void VSModeListner::Start() {
    if (!published_) {
        return;
    }
    GameSession& session = GameSession::Current();
    // The alert raises this event after paying a versus reward, which is how the search starts for
    // a player who first lacked the stake.
    session.rwWatchForVsMode.Add(this, &VSModeListner::StartFindingOpponent);
    subscribed_ = true;
    if (summary || session.afterVsMatch) {
        OpenSummary();
    } else {
        OpenSearch();
    }
    // Cleared after the screen has opened, because OpenSummary reads it to decide whether to
    // settle. Clearing it here keeps one match from being settled again by a later screen.
    session.afterVsMatch = false;
}

void VSModeListner::OnDestroy() {
    GameSession* session = GameSession::Find();
    if (session == nullptr) {
        return;  // the run is ending
    }
    // The two flags are tested apart because a screen can be destroyed after Awake published it
    // but before Start subscribed.
    if (subscribed_) {
        session->rwWatchForVsMode.Remove(this, &VSModeListner::StartFindingOpponent);
    }
    if (published_) {
        session->Withdraw(*this);
    }
}

void VSModeListner::ShowUser() {
    SetText(playerRank, Rank(GameConstants::GetPlayerRank()));
    SetPicture(ScreenLayout::Find<engine::Image>(screen, "Player/Portrait"),
               Portrait(GameConstants::GetSelectedPlayer()));
    const int team = GameConstants::GetPlayerSelectedTeam();
    SetFlag(ScreenLayout::Find<engine::Image>(screen, "Player/Flag"), team);
    // A negative team means none has been chosen and gets its own wording; the flag is hidden in
    // that case too. A number past the end of the catalogue falls through to TeamName's "no team".
    SetText(ScreenLayout::Find<engine::Text>(screen, "Player/Team"),
            team >= 0 ? TeamName(team) : "NO TEAM YET");
}

void VSModeListner::ShowOpponent(const VersusRules::Opponent& opponent) {
    SetPicture(oppImage, Portrait(opponent.image));
    SetFlag(oppFlag, opponent.team);
    SetText(oppName, opponent.name);
    SetText(OpponentRank, Rank(opponent.rank));
    SetText(ScreenLayout::Find<engine::Text>(screen, "Opponent/Team"), TeamName(opponent.team));
}

// ---------------------------------------------------------------- the search

void VSModeListner::OpenSearch() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::vs_mode_menu);
    ShowUser();
    // Every way into versus comes here (the main menu, the end of the tutorial, a series'
    // continue): without a network there is no opponent to find, and no stake is taken. The
    // player goes back to the main menu, which says why.
    if (!VersusRules::Online()) {
        SetText(status, "");
        VersusRules::RefuseOffline();
        GameSession& session = GameSession::Current();
        // Set before the request, so the notice is already in place when the main menu opens. The
        // screen goes away only if the request is accepted.
        session.noInternetNotice = true;
        if (session.RequestMenu(MenuState::MainMenu)) {
            engine::Destroy(gameObject());
        }
        return;
    }
    if (!VersusRules::CanStake(GameConstants::GetCoins())) {
        SetText(status, "");
        if (engine::GameObject* box = coinsAlertMsg.Get()) {
            box->SetActive(true);
            if (AlertMsg* alert = box->GetComponent<AlertMsg>()) {
                alert->SetAlertMsg(kInsufficientCoins);
            }
        }
        return;
    }
    StartFindingOpponent();
}

// Reached both from OpenSearch and from the reward event. searching_ lets one search run at a
// time, so a second reward during the shuffle cannot start another draw or take another stake.
void VSModeListner::StartFindingOpponent() {
    if (searching_ || !screen) {
        return;
    }
    if (!VersusRules::CanStake(GameConstants::GetCoins())) {
        return;  // a reward that did not cover the stake leaves the alert up
    }
    searching_ = true;
    engine::SetActive(coinsAlertMsg, false);
    StartCoroutine(Search());
}

engine::Routine VSModeListner::Search() {
    const auto& characters = Catalog::Shared().characters;
    const int portraits = static_cast<int>(characters.size());
    // An even choice between the two lengths: 25 portraits at 0.3 seconds take 7.5 seconds, 50
    // take 15.
    const int length = engine::Random::Int(0, 1) == 0 ? kShortShuffle : kLongShuffle;
    SetText(status, "SEARCHING FOR AN OPPONENT...");
    SetText(oppName, "???");
    SetText(OpponentRank, "RANK ?");
    int shown = 0;
    // An empty catalogue skips the shuffle altogether, since there would be no valid range to pick
    // from; shown then stays 0.
    for (int k = 0; k < length && portraits > 0; ++k) {
        shown = engine::Random::Int(0, portraits - 1);
        SetPicture(oppImage, Portrait(shown));
        // Real time keeps the shuffle going at the same pace whatever the game's time scale is.
        co_await engine::WaitForSecondsRealtime(imageChangeDelay);
    }
    // The last portrait shuffled is handed to the draw, along with the user's own character, team
    // and rank.
    const VersusRules::Opponent opponent =
        VersusRules::Draw(shown, portraits, GameConstants::GetSelectedPlayer(),
                          GameConstants::GetPlayerSelectedTeam(), GameConstants::GetPlayerRank());
    ShowOpponent(opponent);
    // Saved before the match loads, because this object is destroyed then and the summary reads
    // the opponent back from the save.
    VersusRules::SaveOpponent(opponent);
    found_ = true;
    SetText(status, "OPPONENT FOUND");
    ModeStory::Tell(Str("versus: ", opponent.name, " (rank ", opponent.rank, ", ",
                        TeamName(opponent.team), "), pot ", VersusRules::kPot));
    // Both ends are the pot, so the coins burst in place instead of flying across the screen.
    Burst(totalSpawnPos, totalSpawnPos);
    co_await engine::WaitForSecondsRealtime(kPotDelay);
    // Coins were checked when the search began, but the shuffle and a two-second pause have passed
    // since, so the result of taking the stake is tested as well. Clearing searching_ on failure
    // allows a new search once a reward has been paid.
    if (!VersusRules::TakeStake()) {
        // Spent elsewhere meanwhile: no match without the stake.
        searching_ = false;
        SetText(status, "");
        engine::SetActive(coinsAlertMsg, true);
        co_return;
    }
    staked_ = true;
    // The pot label fills and both stake labels drop to zero in the same step, so the screen shows
    // the coins in one place at a time.
    SetText(totalBetCoins, std::to_string(VersusRules::kPot));
    SetText(playerCoins, "0");
    SetText(opponentCoins, "0");
    SetText(status, "GET READY!");
    co_await engine::WaitForSecondsRealtime(kPotDelay);
    GameSFX::SetBGMusic(false);
    if (GameSession::Current().RequestMenu(MenuState::LoadingMenu)) {
        engine::Destroy(gameObject());
    }
}

// ---------------------------------------------------------------- the summary

void VSModeListner::OpenSummary() {
    GameSession& session = GameSession::Current();
    // The result follows a match only when the match said so; a summary opened otherwise shows
    // the saved opponent and pays nothing.
    const bool afterMatch = session.afterVsMatch;
    // Copied here because the session's flag is cleared below, while the Result coroutine still
    // needs the answer seconds later.
    const bool win = session.isPlayerWon;
    // Returns time to normal speed, whatever scale the match ended with.
    engine::Time::SetTimeScale(1);
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::vsmode_summary_menu);
    GameSFX::SetBGMusic(true);
    GameSFX::ClockTickSound(false);
    if (SoundManager* sound = SoundManager::instance()) {
        for (engine::AudioSource* source :
             {sound->audienceSource.Get(), sound->ambienceSource.Get()}) {
            if (source != nullptr) {
                source->Stop();
            }
        }
    }
    ShowUser();
    if (GameConstants::HasOpponent()) {
        ShowOpponent(VersusRules::SavedOpponent());
    } else {
        // No search has drawn anyone yet: the saved defaults would show the user's own face
        // under the name "LEFT".
        SetText(oppName, "???");
        SetText(OpponentRank, "RANK ?");
        SetText(ScreenLayout::Find<engine::Text>(screen, "Opponent/Team"), "-");
        engine::SetActive(ScreenLayout::Find(screen, "Opponent/Portrait"), false);
    }
    SetText(totalBetCoins, std::to_string(VersusRules::kPot));
    SetText(playerCoins, "0");
    SetText(opponentCoins, "0");
    // Both buttons stay hidden until Result has finished, 2.0 plus 1.5 seconds later, so the
    // player cannot leave through them while the pot is still moving.
    engine::SetActive(rematchBtn, false);
    engine::SetActive(continueBtn, false);
    if (afterMatch) {
        // Settled before the animation starts, so the outcome does not depend on the coroutine
        // running to its end.
        const bool harder = VersusRules::Settle(win);
        ModeStory::Tell(Str("versus: ", win ? "won" : "lost", ", pot ", VersusRules::kPot, " to ",
                            win ? "you" : GameConstants::GetOpponenteName(),
                            harder ? "; the opponents get harder" : ""));
    }
    // Spent once read, so a summary opened later without a match does not show this win again.
    session.isPlayerWon = false;
    StartCoroutine(Result(win));
}

// Shows the outcome in two waits: the verdict first, then the burst, and only after the flight do
// the amounts change. On a win the player's label takes the whole pot and the opponent's reads 0;
// on a loss it is the reverse. No coins are paid here, as Settle has already run.
engine::Routine VSModeListner::Result(bool win) {
    engine::SetActive(win ? playerWin : playerLose, true);
    engine::SetActive(win ? opponentLose : opponentWin, true);
    SetText(status, win ? "YOU WIN THE POT!" : "THE OPPONENT TAKES THE POT");
    if (win) {
        GameSFX::CrowdCheeringSound();
    }
    co_await engine::WaitForSecondsRealtime(coinsAdjustDelay);
    Burst(totalSpawnPos, win ? playerCoinPos : opponentCoinPos);
    co_await engine::WaitForSecondsRealtime(kPotFlight);
    SetText(totalBetCoins, "0");
    SetText(playerCoins, win ? std::to_string(VersusRules::kPot) : "0");
    SetText(opponentCoins, win ? "0" : std::to_string(VersusRules::kPot));
    // The pot has gone to the winner: an empty "TOTAL BET 0" beside "YOU WIN THE POT!" read
    // as nothing won.
    engine::SetActive(totalCoinTab, false);
    engine::SetActive(continueBtn, true);
    engine::SetActive(rematchBtn, true);
    settled_ = true;
}

// The controller is shared with other users such as AlertMsg, so both ends are set before each
// burst. A missing controller or end point just skips the effect.
void VSModeListner::Burst(const engine::Ref<engine::Transform>& from,
                          const engine::Ref<engine::Transform>& to) {
    RoyalCollectingController* burst = RoyalCollectingController::_instance();
    if (burst == nullptr || !from || !to) {
        return;
    }
    burst->popPosition = from;
    burst->itemDisplayer = to;
    burst->CollectItemByRewardedAd(kBurstCoins);
}

void VSModeListner::OnClick_ContinueBtn() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    engine::Time::SetTimeScale(1);
    GameSession& session = GameSession::Current();
    // Ends the series: the next opponent starts with no rematches counted. This and the rematch
    // flag are set before the request, so whatever opens next finds them up to date.
    Series().playCount = 0;
    session.VSModeRematch = false;
    // Holds the answer to the request, so repeated clicks are ignored once the screen is leaving,
    // while a refused request leaves the button usable.
    leaving_ = session.RequestMenu(MenuState::LoadingMenu);
    if (leaving_) {
        engine::Destroy(gameObject());
    }
}

void VSModeListner::OnClick_RematchBtn() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSFX::SetBGMusic(false);
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::vsmatch_mode,
                               GameAnalytics::GameState::restarted);
    VersusSeries& series = Series();
    const VersusRules::Rematch answer =
        VersusRules::MayRematch(GameConstants::GetCoins(), series.playCount);
    // The stake is touched only when the answer is Go, because the second test is skipped
    // otherwise. If taking it fails all the same, control falls through to the refusal below.
    if (answer == VersusRules::Rematch::Go && VersusRules::TakeStake()) {
        series.playCount += 1;
        GameSession& session = GameSession::Current();
        session.VSModeRematch = true;
        ModeStory::Tell(Str("versus: rematch with ", GameConstants::GetOpponenteName(), ", pot ",
                            VersusRules::kPot));
        leaving_ = session.RequestMenu(MenuState::LoadingMenu);
        if (leaving_) {
            engine::Destroy(gameObject());
        } else {
            // Nowhere to go: the stake goes back and the series stands as it was.
            session.VSModeRematch = false;
            // Undoes the steps above one for one: a count of 0 that became 1 returns to 0, and the
            // stake just taken is added back.
            series.playCount -= 1;
            GameConstants::AddCoinsInTotal(VersusRules::kStake);
        }
        return;
    }
    // After a refusal the button stays on screen but no longer responds, and nothing here enables
    // it again; Continue remains as the way out.
    if (engine::GameObject* button = rematchBtn.Get()) {
        if (auto* b = button->GetComponent<engine::Button>()) {
            b->SetInteractable(false);
        }
    }
    // Only a finished series gets the one-rematch message. Every other refusal, including a stake
    // that could not be taken after Go, is reported as too few coins.
    engine::SetActive(answer == VersusRules::Rematch::SeriesOver ? cantPlayMsg : notEnoughCoins,
                      true);
}

// Only asks for the ad; the outcome arrives through the two callbacks set up in Awake.
void VSModeListner::OnClick_WatchForCoins() {
    GameSFX::PlayerButtonSound();
    if (RewardedAdRequest* ad = rewardedAd_.Get()) {
        ad->Ask();
    }
}
