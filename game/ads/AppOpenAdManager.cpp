/*
 * Holds one loaded app-open ad and runs its cycle of load, show and reload. LoadAd and
 * ShowAdIfAvailable only start requests on the controller's network; the results come back through
 * Handle, which stores the ad, moves on to the next tier when a load fails, and requests a new ad
 * after a close or a failed show. hasAd_, isShowingAd and tierIndex carry the state from one
 * callback to the next.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/VantorAnalysisManager.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Str;
using Kind = platform::AdCallback::Kind;

AppOpenAdManager& AppOpenAdManager::Instance() {
    return GameSession::Current().Own<AppOpenAdManager>();
}

const std::string& AppOpenAdManager::TierId(int tier) const {
    return tier == 1 ? ID_TIER_1 : tier == 2 ? ID_TIER_2 : ID_TIER_3;
}

void AppOpenAdManager::LoadAd() {
    if (!GameSession::Current().shouldLoadAOA || !AdConstants::Get().showAppOpenManagerAd) {
        return;
    }
    Log::Debug("AOA load");
    LoadTier();
}

void AppOpenAdManager::LoadTier() {
    AdController* ads = AdController::instance();
    if (ads == nullptr || ads->network() == nullptr || !ads->isSdkInitialized()) {
        return;
    }
    ads->network()->Load(platform::AdFormat::AppOpen, TierId(tierIndex));
}

// The age is taken on the same clock that Handle stamps at load. The life is 4 * 3600 = 14400
// seconds, so an ad loaded at 100 is offered until just before 14500.
bool AppOpenAdManager::IsAdAvailable() const {
    return hasAd_ && engine::Time::unscaledTime() - loadTime_ < kAdLifeSeconds;
}

// Like the controller's full-screen kinds, the app-open ad holds the game's time while it is up.
void AppOpenAdManager::Cover(bool on) {
    // Only a change of state gets through, so holds and releases stay paired and a repeated
    // Cover(false) releases nothing.
    if (on != covering_) {
        covering_ = on;
        on ? engine::Time::Hold() : engine::Time::Release();
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    // A missing or expired ad only starts a load. Handle stores the result without showing it, so
    // the new ad waits for a later call.
    if (!IsAdAvailable()) {
        LoadAd();
        return;
    }
    if (isShowingAd) {
        return;
    }
    AdController* ads = AdController::instance();
    if (ads == nullptr || ads->network() == nullptr) {
        return;
    }
    if (VantorAnalysisManager* analytics = VantorAnalysisManager::Instance()) {
        analytics->AdAnalysis(AdController::AdType::OPEN_AD);
    }
    isShowingAd = true;  // until presented, failed or dismissed: no second show meanwhile
    Cover(true);
    // The flag and the hold are set before Show, so that a failure reported from inside the call
    // would still be undone by Handle.
    ads->network()->Show(platform::AdFormat::AppOpen, adUnit_);
}

void AppOpenAdManager::Handle(const platform::AdCallback& c) {
    switch (c.kind) {
        case Kind::Loaded:
            hasAd_ = true;
            adUnit_ = c.adUnit;
            tierIndex = 1;
            loadTime_ = engine::Time::unscaledTime();
            if (!showFirstOpen && ConfigOpenApp) {
                showFirstOpen = true;
            }
            break;
        case Kind::LoadFailed:
            Log::Debug(Str("ADDP Failed to load AOA tier ", tierIndex, " - id: ", TierId(tierIndex),
                           ". Reason: ", platform::AdErrorName(c.error)));
            Log::Debug(Str("ADDP aoa error: ", platform::AdErrorName(c.error)));
            // When tier 1 fails, tierIndex becomes 2 and that tier is requested. When tier 3 fails
            // it reaches 4, goes back to 1 and the walk stops rather than looping.
            if (++tierIndex > 3) {
                tierIndex = 1;  // every tier failed: wait for the next LoadAd
                return;
            }
            LoadTier();
            break;
        case Kind::Displayed:
            isShowingAd = true;
            AdController::events().adShown.Raise(AdController::AdType::OPEN_AD, "house",
                                                 c.info.creative);
            break;
        case Kind::Hidden:
            if (!hasAd_) {
                return;  // a second close of one ad
            }
            hasAd_ = false;
            isShowingAd = false;
            Cover(false);
            LoadAd();
            break;
        case Kind::DisplayFailed:
            Log::Debug(
                Str("Failed to present the ad (reason: ", platform::AdErrorName(c.error), ")"));
            Log::Debug("ADDP fail to present ad");
            hasAd_ = false;
            isShowingAd = false;
            Cover(false);
            LoadAd();
            break;
        case Kind::RevenuePaid:
            Log::Debug(Str("Received paid event. (currency: USD, value: ",
                           static_cast<long long>(c.info.revenue * 1e6)));
            break;
        default:
            break;
    }
}
