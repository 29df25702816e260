/*
 * Runs the ads as a state machine driven by the network's callbacks. Game requests pass a
 * readiness check, set the kind's flags and call the network; answers are drained once per Update,
 * routed by format and ad unit, and move the same flags on. The full-screen kinds share one set of
 * steps over a table of records, and banners have a simpler table beside it. Loading starts once
 * the network reports itself initialised, so SetNetwork must come before StartAdController.
 * Rewards, sound changes and missing ads reach the game through the run's events.
 */
#include "game/ads/AdController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/ads/InappReviewManager.h"
#include "game/ads/VantorAnalysisManager.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Str;
using platform::AdCallback;
using platform::AdFormat;
using CB = AdCallback::Kind;

namespace {

// The framework frames its log lines so they stand out among the game's.
void Say(const std::string& text) {
    Log::Debug("-------- " + text + " --------");
}

// Polling and the pacing anchors share this clock. An anchor taken from a scaled clock could not
// be compared with it in Available.
double Now() {
    return engine::Time::unscaledTime();
}

}  // namespace

const char* AdController::AdTypeName(AdType type) {
    switch (type) {
        case AdType::STATIC:
            return "STATIC";
        case AdType::INTERSTITIAL:
            return "INTERSTITIAL";
        case AdType::REWARDED:
            return "REWARDED";
        case AdType::REWARDED_INTERSTITIAL:
            return "REWARDED_INTERSTITIAL";
        case AdType::NO_AD:
            return "NO_AD";
        case AdType::OPEN_AD:
            return "OPEN_AD";
    }
    return "?";
}

// The session owns the events, so subscriptions do not depend on a controller being there.
AdController::Events& AdController::events() {
    return GameSession::Current().Own<Events>();
}

// Looks the session up with Find and passes its absence on as nullptr, so callers test one pointer
// for both "no session" and "no controller".
AdController* AdController::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<AdController>() : nullptr;
}

// One failure waits 2 s, three wait 8 s, and from the sixth on the wait stays at 64 s. The clamp
// also keeps a negative count from giving a fraction of a second.
float AdController::RetryDelay(int failures) {
    return std::pow(2.0f, static_cast<float>(std::clamp(failures, 0, 6)));
}

void AdController::SetNetwork(std::unique_ptr<platform::AdNetwork> network) {
    network_ = std::move(network);
}

// ---------------------------------------------------------------- lifecycle

void AdController::Awake() {
    // A controller that is not instanced stays alive but unregistered, so instance() does not lead
    // to it.
    if (!isInstanced) {
        return;
    }
    // When registration is refused this object destroys itself. It returns before published_ is
    // set, so OnDestroy will not withdraw a registration that it does not hold.
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
    if (dontDestroyOnLoad) {
        engine::DontDestroyOnLoad(gameObject());
    }
}

void AdController::OnDestroy() {
    // A controller destroyed under an open ad receives no further Hidden callback, so the hold it
    // took has to be given back here or game time would stay held.
    if (holdingTime_) {
        holdingTime_ = false;
        engine::Time::Release();
    }
    if (GameSession* session = GameSession::Find(); session != nullptr && published_) {
        session->Withdraw(*this);
    }
}

// Prepares the components and switches first and the network last. Loading does not begin here: it
// waits for the Initialised callback, which Update delivers to OnSdkInitialized.
void AdController::StartAdController() {
    InappReviewManager* review = gameObject().GetComponent<InappReviewManager>();
    if (review == nullptr) {
        review = &gameObject().AddComponent<InappReviewManager>();
    }
    iapInstance = review;
    Log::Debug("iapInstance: " + gameObject().name());
    // The device profile writes the switches every kind then starts against.
    if (DeviceSettingsManager* device = gameObject().GetComponent<DeviceSettingsManager>()) {
        device->ApplyDeviceSettings();
    }
    // The review component and the device switches above are set up even without a network; just
    // the ad part is skipped.
    if (!network_) {
        Log::Warning("ads: the controller has no network; no ad will be shown");
        return;
    }
    network_->SetSdkKey(SdkKey);
    network_->Initialise();
}

void AdController::Update() {
    if (!network_) {
        return;
    }
    // The batch is moved into a local vector before handling, so that handlers which reach back
    // into the controller cannot change the list being walked. A moved-from vector has an
    // unspecified content, hence the second clear.
    inbox_.clear();
    network_->Poll(Now(), inbox_);
    // Handlers may ask for more (a reload): those answers arrive on a later Poll.
    const std::vector<AdCallback> due = std::move(inbox_);
    inbox_.clear();
    for (const AdCallback& callback : due) {
        Handle(callback);
    }
}

void AdController::OnSdkInitialized() {
    if (isSdkInitialized_) {
        return;  // a network that says so twice starts nothing twice
    }
    // Must be set before the starts below: ReadyToLoad and BannerReadyToLoad both test it, and
    // each start would otherwise return without doing anything.
    isSdkInitialized_ = true;
    Log::Debug("ads: " + network_->name() + " network initialised");
    StartKind(Kind::Interstitial);
    StartKind(Kind::Rewarded);
    StartKind(Kind::RewardedInterstitial);
    StartBanner(BannerAdTypes::BANNER);
    StartBanner(BannerAdTypes::ADAPTIVE);
    StartBanner(BannerAdTypes::NATIVE);
    StartKind(Kind::Static);
}

// ---------------------------------------------------------------- dispatch

void AdController::ShowAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
            if (Configured(StaticAdUnitId)) {
                ShowStep(Kind::Static);
            } else if (Configured(InterstitialAdUnitId)) {
                ShowStep(Kind::Interstitial);
            }
            break;
        case AdType::INTERSTITIAL:
            ShowStep(Kind::Interstitial);
            break;
        case AdType::REWARDED:
            ShowRewardedAd();
            break;
        case AdType::REWARDED_INTERSTITIAL:
            // Falls back to the plain rewarded ad when no unit of its own is set. With neither
            // unit configured nothing happens, and noRewardedVideoMethod is not raised.
            if (Configured(RewardedInterstitialAdUnitId)) {
                ShowRewardedInterstitialAd();
            } else if (Configured(RewardedAdUnitId)) {
                ShowRewardedAd();
            }
            break;
        case AdType::NO_AD:
        case AdType::OPEN_AD:
            break;
    }
}

// Mirrors the fallbacks of ShowAd, so that a preload fills the same kind that a later show of that
// type will ask for. Change the two together.
void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
            if (Configured(StaticAdUnitId)) {
                LoadStep(Kind::Static);
            } else if (Configured(InterstitialAdUnitId)) {
                LoadStep(Kind::Interstitial);
            }
            break;
        case AdType::INTERSTITIAL:
            LoadStep(Kind::Interstitial);
            break;
        case AdType::REWARDED:
            LoadStep(Kind::Rewarded);
            break;
        case AdType::REWARDED_INTERSTITIAL:
            if (Configured(RewardedInterstitialAdUnitId)) {
                LoadStep(Kind::RewardedInterstitial);
            } else if (Configured(RewardedAdUnitId)) {
                LoadStep(Kind::Rewarded);
            }
            break;
        case AdType::NO_AD:
        case AdType::OPEN_AD:
            break;
    }
}

// Reads the moment from the shared record, so the caller sets currentState first and then calls
// this.
void AdController::ChangeState() {
    using S = AdConstants::States;
    switch (AdConstants::Get().currentState) {
        case S::OnGameOver:
            ShowAd(AdType::INTERSTITIAL);
            break;
        case S::OnPlaying:
        case S::OnMainMenu:
        case S::OnHalfSummaryMenu:
            ShowAd(AdType::STATIC);
            break;
        case S::OnBecomeActive:
            if (showAdsOnBecomeActive) {
                ShowAd(AdType::STATIC);
            }
            break;
        case S::OnPause:
            // Pauses alternate, starting with the interstitial: counts 0, 2 and 4 ask for an
            // interstitial, 1 and 3 for a static ad. The count goes up whether or not an ad was
            // ready.
            ShowAd(staticAdCount_ % 2 == 0 ? AdType::INTERSTITIAL : AdType::STATIC);
            ++staticAdCount_;
            break;
        case S::OnRewarded:
            ShowRewardedAd();
            break;
        case S::OnRewardedInterstitial:
            ShowAd(AdType::REWARDED_INTERSTITIAL);
            break;
        case S::OnMoreGames:
        case S::Default:
            break;
    }
}

// ---------------------------------------------------------------- full-screen kinds

const std::string& AdController::UnitOf(Kind kind) const {
    switch (kind) {
        case Kind::Static:
            return StaticAdUnitId;
        case Kind::Interstitial:
            return InterstitialAdUnitId;
        case Kind::Rewarded:
            return RewardedAdUnitId;
        case Kind::RewardedInterstitial:
            break;
    }
    // The last kind is returned after the switch so that each path yields a reference. ShowFlag
    // and RetryOf are built the same way, so a new kind would fall through to the rewarded
    // interstitial's values unless it gets its own case.
    return RewardedInterstitialAdUnitId;
}

bool AdController::ShowFlag(Kind kind) const {
    const AdConstants& c = AdConstants::Get();
    switch (kind) {
        case Kind::Static:
            return c.showStaticAd;
        case Kind::Interstitial:
            return c.showInterstitialAd;
        case Kind::Rewarded:
            return c.showRewardedAd;
        case Kind::RewardedInterstitial:
            break;
    }
    return c.showRewardedInterstitialAd;
}

// Returns a reference, so callers count up or reset in place. Because static and interstitial
// share a counter, two static failures followed by an interstitial one make 3 and an 8 s wait, and
// a successful load of either sets it back to 0.
int& AdController::RetryOf(Kind kind) {
    switch (kind) {
        case Kind::Static:
        case Kind::Interstitial:
            return interstitialRetryAttempt_;
        case Kind::Rewarded:
            return rewardedRetryAttempt_;
        case Kind::RewardedInterstitial:
            break;
    }
    return rewardedInterstitialRetryAttempt_;
}

// Searches by AdType, since the table is indexed by the private Kind. NO_AD and OPEN_AD have no
// record and give false.
bool AdController::isLoading(AdType type) const {
    for (const FullScreen& k : fullScreen_) {
        if (k.type == type) {
            return k.loading;
        }
    }
    return false;
}

bool AdController::isOnScreen(AdType type) const {
    for (const FullScreen& k : fullScreen_) {
        if (k.type == type) {
            return k.onScreen;
        }
    }
    return false;
}

// The gate for each load: a unit is set, the switch is on, the network is initialised and no load
// of this kind is in flight. It does not ask whether an ad is already loaded or on screen.
bool AdController::ReadyToLoad(Kind kind) const {
    return Configured(UnitOf(kind)) && ShowFlag(kind) && isSdkInitialized_ && network_ &&
           !Of(kind).loading;
}

// Ready to show means loaded according to the network and also past the pause since the anchor.
// With an anchor of 100.0 and an adDelay of 1, the kind becomes available at 101.0. The switch is
// read again here, so turning it off after a load still blocks the show.
bool AdController::Available(Kind kind) const {
    return Configured(UnitOf(kind)) && network_ &&
           network_->IsReady(Of(kind).format, UnitOf(kind)) && ShowFlag(kind) &&
           Now() >= Of(kind).anchor + AdConstants::Get().adDelay && isSdkInitialized_;
}

void AdController::ResetTime(Kind kind) {
    Of(kind).anchor = Now();
}

// Sets the anchor before the first load, so that adDelay also separates the start from the first
// show. A kind whose switch is off at this moment is left unstarted, though a later LoadStep can
// still load it once the switch is on.
void AdController::StartKind(Kind kind) {
    if (!ReadyToLoad(kind)) {
        return;
    }
    Say("Initializing " + std::string(Of(kind).initialise));
    Of(kind).started = true;
    ResetTime(kind);
    LoadStep(kind);
}

void AdController::LoadStep(Kind kind) {
    if (!ReadyToLoad(kind)) {
        return;
    }
    // Raised before the request and lowered by Loaded or LoadFailed. While it is up, further calls
    // return at the gate, so show attempts, retries and reloads cannot stack several requests for
    // one kind.
    Of(kind).loading = true;
    network_->Load(Of(kind).format, UnitOf(kind));
}

// Shows the ad, or asks for a load and gives up on this request. The request is not remembered:
// when the load finishes, nothing is shown until someone asks again.
void AdController::ShowStep(Kind kind) {
    FullScreen& k = Of(kind);
    if (!Available(kind)) {
        Say(std::string(k.notReady) + " is not ready yet");
        LoadStep(kind);
        return;
    }
    if (VantorAnalysisManager* analytics = VantorAnalysisManager::Instance()) {
        analytics->AdAnalysis(k.type);
    }
    // Sound goes off before the network is asked to show. The matching "on" comes from the Hidden
    // or DisplayFailed callback, so each accepted show needs one of them to arrive.
    UpdateGameSound(false);
    // An ad that leaves the window comes back to it as it closes: that return is not the
    // player's. Ads drawn in the window cause no such return.
    if (network_->adsLeaveTheGame()) {
        AppOpenAdManager::Instance().ResumeFromAds = true;
    }
    // Set at the request and not at the Displayed callback, because HoldGameWhileCovered reads it
    // on the way to Show, and the callbacks for display, reward and close are ignored while it is
    // false.
    k.onScreen = true;
    // Opens the new impression for its one revenue report; it is not reset at the close, so a
    // payment that arrives after the ad is gone still counts once.
    k.revenueReported = false;
    HoldGameWhileCovered();
    network_->Show(k.format, UnitOf(kind));
}

// Nothing of the game runs under a full-screen ad: a match's clock, its play and the
// opponent's powers wait for the close, as do the menus' timed steps. Held from the ask on,
// so that not one frame of play runs behind the ad.
void AdController::HoldGameWhileCovered() {
    bool covered = false;
    for (const FullScreen& k : fullScreen_) {
        covered = covered || k.onScreen;
    }
    // holdingTime_ keeps Hold and Release in pairs. The loop looks at all kinds, so if one ad
    // closes while another is up the hold stays, and repeated calls in the same state do nothing.
    if (covered && !holdingTime_) {
        holdingTime_ = true;
        engine::Time::Hold();
    } else if (!covered && holdingTime_) {
        holdingTime_ = false;
        engine::Time::Release();
    }
}

void AdController::ShowRewardedAd() {
    RewardedRequest(Kind::Rewarded);
}

void AdController::ShowRewardedInterstitialAd() {
    RewardedRequest(Kind::RewardedInterstitial);
}

// Differs from ShowStep in that the player is waiting for an answer: when nothing can be shown,
// noRewardedVideoMethod is raised before the load is requested. The pause counts as well, so a
// loaded ad asked for within adDelay of the last close also ends in that event.
void AdController::RewardedRequest(Kind kind) {
    if (Available(kind)) {
        ShowStep(kind);
        return;
    }
    Say(std::string(Of(kind).notReady) + " is not ready yet");
    NoAdAvailable();
    LoadStep(kind);
}

engine::Routine AdController::RetryLoad(Kind kind, float delay) {
    // Real time: a retry must not wait for a paused game.
    co_await engine::WaitForSecondsRealtime(delay);
    // Goes through the gate again after the wait. If a show attempt has started a load in the
    // meantime, or the switch has been turned off, this retry simply ends.
    LoadStep(kind);
}

// Shows nothing itself: it clears the mark that Displayed, Hidden and RevenuePaid leave behind,
// unless an app-open ad is wanted after an ad.
void AdController::ShowAdIfReady() {
    if (!AdConstants::Get().showAppOpenAfterAd) {
        AdConstants::Get().IsAdWasShowing = false;
    }
}

// The rewarded cases write out even when they return false, so the caller may use it just after a
// true result.
bool AdController::KindOf(const AdCallback& callback, Kind& out) const {
    switch (callback.format) {
        case AdFormat::Interstitial:
            // Static and interstitial share the format; the unit tells them apart.
            if (Configured(InterstitialAdUnitId) && callback.adUnit == InterstitialAdUnitId) {
                out = Kind::Interstitial;
                return true;
            }
            if (Configured(StaticAdUnitId) && callback.adUnit == StaticAdUnitId) {
                out = Kind::Static;
                return true;
            }
            return false;
        case AdFormat::Rewarded:
            out = Kind::Rewarded;
            return callback.adUnit == RewardedAdUnitId;
        case AdFormat::RewardedInterstitial:
            out = Kind::RewardedInterstitial;
            return callback.adUnit == RewardedInterstitialAdUnitId;
        default:
            return false;
    }
}

void AdController::Handle(const AdCallback& callback) {
    // Tested before the format, because this answer concerns the network as a whole and belongs to
    // no ad unit.
    if (callback.kind == CB::Initialised) {
        OnSdkInitialized();
        return;
    }
    switch (callback.format) {
        case AdFormat::AppOpen:
            AppOpenAdManager::Instance().Handle(callback);
            return;
        case AdFormat::Banner:
            // Standard and adaptive banners share one format, so the unit decides. The adaptive
            // unit may be empty, and must be configured before it is compared.
            if (Configured(AdaptiveBannerAdUnitId) && callback.adUnit == AdaptiveBannerAdUnitId) {
                HandleBanner(BannerAdTypes::ADAPTIVE, callback);
            } else if (callback.adUnit == BannerAdUnitId) {
                HandleBanner(BannerAdTypes::BANNER, callback);
            }
            return;
        case AdFormat::MRec:
            if (callback.adUnit == MRECBannerAdUnitId) {
                HandleBanner(BannerAdTypes::NATIVE, callback);
            }
            return;
        default:
            break;
    }
    Kind kind;
    if (!KindOf(callback, kind)) {
        Log::Debug(Str("ads: a ", platform::AdCallbackName(callback.kind), " callback for unit '",
                       callback.adUnit, "', which is none of ours"));
        return;
    }
    HandleFullScreen(kind, callback);
}

void AdController::HandleFullScreen(Kind kind, const AdCallback& c) {
    HandleFullScreenCallback(kind, c);
    // Runs after the callback whichever way it returned. Reward handlers called from a close
    // therefore still run under the hold, and if one of them puts up another ad, game time is not
    // released in between.
    HoldGameWhileCovered();
}

// Moves one kind through loading, shown and closed. onScreen guards display, reward and close,
// loading guards failures, and revenueReported guards payments, so late or repeated callbacks
// leave the state as it is.
void AdController::HandleFullScreenCallback(Kind kind, const AdCallback& c) {
    FullScreen& k = Of(kind);
    const std::string name = k.name;
    AdConstants& flags = AdConstants::Get();
    switch (c.kind) {
        case CB::Loaded:
            Say(name + " loaded");
            k.loading = false;
            RetryOf(kind) = 0;
            break;
        case CB::LoadFailed: {
            if (!k.loading) {
                return;  // a repeated failure of one load would double the retries
            }
            // Has to be lowered before the retry is scheduled, or RetryLoad would find the kind
            // still loading and stop at the gate.
            k.loading = false;
            // Counted before the delay is computed, so the first failure passes 1 and waits 2 s,
            // not 1 s.
            const int failures = ++RetryOf(kind);
            Say(name + " failed to load with error code: " + platform::AdErrorName(c.error));
            StartCoroutine(RetryLoad(kind, RetryDelay(failures)));
            break;
        }
        case CB::DisplayFailed:
            if (!k.onScreen) {
                return;  // late, or after the close: that ad is over
            }
            // Lowered first, so that the sound and no-ad handlers see the ad as over, and
            // HandleFullScreen can release game time afterwards.
            k.onScreen = false;
            Say(name + " failed to display with error code: " + platform::AdErrorName(c.error));
            UpdateGameSound(true);
            if (Rewarded(kind)) {
                flags.sawRewarded = false;  // a reward that came with a failure pays nothing
                // A failed show ends in the "no ad" event rather than the cancel event, so a
                // rewarded request gets one outcome: given, cancelled or not available.
                NoAdAvailable();
            }
            // Asks for a replacement at once, without the growing wait; that wait applies to
            // failed loads.
            LoadStep(kind);
            break;
        case CB::Displayed:
            if (!k.onScreen) {
                return;
            }
            Say(name + " displayed");
            flags.IsAdWasShowing = true;
            events().adShown.Raise(k.type, network_ ? network_->name() : std::string(),
                                   c.info.creative);
            break;
        case CB::Clicked:
            Say(name + " clicked");
            break;
        case CB::RewardReceived:
            if (!Rewarded(kind) || !k.onScreen) {
                Log::Debug("ads: a reward for an ad that is not on screen is dropped");
                return;
            }
            Say(name + " received reward");
            // The reward is just noted here and paid at the close. Reward then close ends in
            // GaveReward; close then reward ends in CancelReward, and the late reward is dropped
            // by the test above.
            flags.sawRewarded = true;
            break;
        case CB::Hidden:
            if (!k.onScreen) {
                return;  // a second close
            }
            k.onScreen = false;
            Say(name + " dismissed");
            // The pause is measured from the close, not from the show, so a long ad does not use
            // it up. The anchor is set before the handlers run, so a reward handler that asks for
            // the same kind at once meets the fresh delay.
            ResetTime(kind);
            UpdateGameSound(true);
            flags.IsAdWasShowing = true;
            if (Rewarded(kind)) {
                // Comes after the sound is back on and before the reload, so handlers run with the
                // ad marked as closed and the next load not yet requested by this callback.
                DecideForReward();
            }
            LoadStep(kind);
            break;
        case CB::RevenuePaid:
            // Does not test onScreen, since a payment may be reported after the close.
            if (k.revenueReported) {
                return;  // one paid impression per ad shown
            }
            k.revenueReported = true;
            Say(name + " revenue paid");
            flags.IsAdWasShowing = true;
            TrackAdRevenue(k.name, c.info);
            break;
        case CB::Initialised:
            break;
    }
}

// Shared by full-screen ads and banners. Without an analytics manager the report is dropped.
void AdController::TrackAdRevenue(const char* adString, const platform::AdInfo& info) {
    if (VantorAnalysisManager* analytics = VantorAnalysisManager::Instance()) {
        analytics->PaidAdAnalytics(adString, info);
    }
}

// ---------------------------------------------------------------- outcomes and events

void AdController::NoAdAvailable() {
    Say("No Rewarded Ad Available");
    events().noRewardedVideoMethod.Raise();
}

void AdController::GaveReward() {
    Say("Gave Reward");
    events().gaveRewardMethod.Raise();
}

void AdController::CancelReward() {
    Say("Reward Skipped");
    events().cancelRewardedAdMethod.Raise();
}

// Turns the noted reward into one event. It uses the shared sawRewarded flag, so it belongs to the
// close of a rewarded kind; a second call without a new reward raises the cancel event.
void AdController::DecideForReward() {
    AdConstants& flags = AdConstants::Get();
    const bool earned = flags.sawRewarded;
    flags.sawRewarded = false;  // before the handlers: one that asks for the next ad starts clean
    if (earned) {
        GaveReward();
    } else {
        CancelReward();
    }
}

void AdController::UpdateGameSound(bool status) {
    Log::Debug(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
    events().updateGameSoundMethod.Raise(status);
}

// Does nothing once the rating key is off. Otherwise the medium rectangle is hidden to make way,
// and a subscribed dialog takes over; the time scale is set to 0 just when nobody listens and
// ratePopUp is true. Nothing here sets the scale back, so the code that closes the prompt has to.
void AdController::PromptRateMenu(bool ratePopUp) {
    if (!AdConstants::shouldDisplayRateMenu()) {
        return;
    }
    HideMRec();
    Events& e = events();
    if (!e.reviewDialogMethod.Empty()) {
        e.reviewDialogMethod.Raise();
    } else if (ratePopUp) {
        engine::Time::SetTimeScale(0);
    }
}

void AdController::OnRemoteConfigCompleteFetching(
    const std::map<std::string, std::string>& values) {
    events().onRemoteConfigSuccess.Raise(values);
}

// ---------------------------------------------------------------- banners

const std::string& AdController::UnitOf(BannerAdTypes type) const {
    switch (type) {
        case BannerAdTypes::BANNER:
            return BannerAdUnitId;
        case BannerAdTypes::ADAPTIVE:
            return AdaptiveBannerAdUnitId;
        case BannerAdTypes::NATIVE:
            break;
    }
    return MRECBannerAdUnitId;
}

bool AdController::ShowFlag(BannerAdTypes type) const {
    const AdConstants& c = AdConstants::Get();
    switch (type) {
        case BannerAdTypes::BANNER:
            return c.showBannerAd;
        case BannerAdTypes::ADAPTIVE:
            return c.showAdaptiveBannerAd;
        case BannerAdTypes::NATIVE:
            break;
    }
    return c.showNativeBannerAd;
}

bool AdController::BannerReadyToLoad(BannerAdTypes type) const {
    return Configured(UnitOf(type)) && ShowFlag(type) && isSdkInitialized_ && network_;
}

// Unlike Available for full-screen kinds, this does not ask the network whether an ad is loaded.
// It says that a new request may be made, as none is in flight.
bool AdController::BannerAvailable(BannerAdTypes type) const {
    return BannerReadyToLoad(type) && !Of(type).loading;
}

// Creates the banner at its configured place and leaves it unshown unless the scene asks for it at
// start. The medium rectangle has no such setting and waits for ShowMRec.
void AdController::StartBanner(BannerAdTypes type) {
    if (!BannerReadyToLoad(type)) {
        return;
    }
    Banner& b = Of(type);
    switch (type) {
        case BannerAdTypes::BANNER:
            Say("Initializing Banner ad");
            break;
        case BannerAdTypes::ADAPTIVE:
            Say("Initializing Adaptive Banner ad");
            break;
        case BannerAdTypes::NATIVE:
            Say("Initializing MRec Banner Ad ");
            break;
    }
    b.started = true;
    b.showing = false;
    const platform::BannerPosition where = type == BannerAdTypes::BANNER ? bannerPosition
                                           : type == BannerAdTypes::ADAPTIVE
                                               ? adaptiveBannerPosition
                                               : NativeBannerPos;
    // Created before the optional show below, which addresses the banner by the same format and
    // unit.
    network_->CreateBanner(b.format, UnitOf(type), where);
    if ((type == BannerAdTypes::BANNER && showBannerOnInitialization) ||
        (type == BannerAdTypes::ADAPTIVE && showAdaptiveBannerOnInitialization)) {
        ShowBannerAd(type, true);
    }
}

void AdController::ShowBannerAd(BannerAdTypes type, bool) {
    switch (type) {
        case BannerAdTypes::BANNER:
            ShowBanner();
            break;
        case BannerAdTypes::ADAPTIVE:
            ShowAdaptiveBanner();
            break;
        case BannerAdTypes::NATIVE:
            ShowMRec();
            break;
    }
}

void AdController::HideBannerAd(BannerAdTypes type) {
    switch (type) {
        case BannerAdTypes::BANNER:
            HideBanner();
            break;
        case BannerAdTypes::ADAPTIVE:
            HideAdaptiveBanner();
            break;
        case BannerAdTypes::NATIVE:
            HideMRec();
            break;
    }
}

void AdController::ShowBanner() {
    Banner& b = Of(BannerAdTypes::BANNER);
    // Means "loaded since the last request", so a new request clears it and HandleBanner sets it
    // again on Loaded. Until then the visibility toggles do nothing.
    b.showing = false;
    if (!network_) {
        return;
    }
    Say("Requesting Banner ad");
    b.loading = true;
    network_->ShowBanner(b.format, BannerAdUnitId);
}

void AdController::HideBanner() {
    Banner& b = Of(BannerAdTypes::BANNER);
    b.showing = false;
    if (!network_) {
        return;
    }
    Say("Hiding Banner ad");
    network_->HideBanner(b.format, BannerAdUnitId);
}

bool AdController::IsBannerAdReadyToLoad() const {
    return BannerReadyToLoad(BannerAdTypes::BANNER);
}
bool AdController::IsBannerAdAvailable() const {
    return BannerAvailable(BannerAdTypes::BANNER);
}

void AdController::ShowAdaptiveBanner() {
    if (!BannerAvailable(BannerAdTypes::ADAPTIVE)) {
        return;
    }
    Banner& b = Of(BannerAdTypes::ADAPTIVE);
    b.showing = false;
    b.loading = true;
    Say("Requesting Adaptive Banner ad");
    network_->ShowBanner(b.format, AdaptiveBannerAdUnitId);
}

void AdController::HideAdaptiveBanner() {
    if (!BannerAvailable(BannerAdTypes::ADAPTIVE)) {
        return;
    }
    Of(BannerAdTypes::ADAPTIVE).showing = false;
    Say("Hiding Adaptive Banner ad");
    network_->HideBanner(platform::AdFormat::Banner, AdaptiveBannerAdUnitId);
}

bool AdController::IsAdaptiveBannerAdReadToLoad() const {
    return BannerReadyToLoad(BannerAdTypes::ADAPTIVE);
}
bool AdController::IsAdaptiveBannerAdAvailable() const {
    return BannerAvailable(BannerAdTypes::ADAPTIVE);
}

void AdController::ShowMRec() {
    if (!BannerAvailable(BannerAdTypes::NATIVE)) {
        return;
    }
    Banner& b = Of(BannerAdTypes::NATIVE);
    b.showing = false;
    b.loading = true;
    network_->ShowBanner(b.format, MRECBannerAdUnitId);
}

void AdController::HideMRec() {
    if (!BannerAvailable(BannerAdTypes::NATIVE)) {
        return;
    }
    Of(BannerAdTypes::NATIVE).showing = false;
    network_->HideBanner(platform::AdFormat::MRec, MRECBannerAdUnitId);
}

bool AdController::IsMRecBannerAdReadToLoad() const {
    return BannerReadyToLoad(BannerAdTypes::NATIVE);
}
bool AdController::IsMRecBannerAdAvailable() const {
    return BannerAvailable(BannerAdTypes::NATIVE);
}

bool AdController::isBannerShowing(BannerAdTypes type) const {
    return Of(type).showing;
}

// Covers or uncovers a banner that has loaded, leaving showing and loading as they are. Since
// showing stays true after a toggle to hidden, a later toggle to visible still passes the test;
// HideBanner clears it, and after that toggling has no effect. The adaptive and medium rectangle
// versions work the same way.
void AdController::ToggleBannerVisibility(bool show) {
    if (Of(BannerAdTypes::BANNER).showing && network_) {
        show ? network_->ShowBanner(AdFormat::Banner, BannerAdUnitId)
             : network_->HideBanner(AdFormat::Banner, BannerAdUnitId);
    }
}

void AdController::ToggleAdaptiveBannerVisibility(bool show) {
    if (Of(BannerAdTypes::ADAPTIVE).showing && network_) {
        show ? network_->ShowBanner(AdFormat::Banner, AdaptiveBannerAdUnitId)
             : network_->HideBanner(AdFormat::Banner, AdaptiveBannerAdUnitId);
    }
}

void AdController::ToggleMRecVisibility(bool show) {
    if (Of(BannerAdTypes::NATIVE).showing && network_) {
        show ? network_->ShowBanner(AdFormat::MRec, MRECBannerAdUnitId)
             : network_->HideBanner(AdFormat::MRec, MRECBannerAdUnitId);
    }
}

// Banner callbacks touch neither game sound nor held time, as a banner does not cover the game.
void AdController::HandleBanner(BannerAdTypes type, const AdCallback& c) {
    Banner& b = Of(type);
    const std::string name = b.name;
    switch (c.kind) {
        case CB::Loaded:
            if (VantorAnalysisManager* analytics = VantorAnalysisManager::Instance()) {
                // A banner is reported to analytics when it loads, whereas a full-screen ad is
                // reported when it is about to be shown. Each further Loaded callback is reported
                // again.
                analytics->AdAnalysis(type);
            }
            Say(name + " loaded");
            b.loading = false;
            b.showing = true;
            break;
        case CB::LoadFailed:
            Say(name + " failed to load with error code: " + platform::AdErrorName(c.error));
            // No retry is scheduled for a banner: clearing the flag lets the next show request
            // through.
            b.loading = false;
            b.showing = false;
            break;
        case CB::Clicked:
            Say(name + " clicked");
            break;
        case CB::RevenuePaid:
            Say(name + " revenue paid");
            // Each paid callback is forwarded, with no once-per-show guard like the one for
            // full-screen ads.
            TrackAdRevenue(name.c_str(), c.info);
            break;
        default:
            break;
    }
}
