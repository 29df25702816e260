#pragma once
// The app-open ad: loaded once the player has picked a way of playing, shown when the game's
// window comes back (AppOpenAdLauncher), but not right after a full-screen ad of the
// controller, whose own close also brings the window back. One manager per run, owned by the
// session. It talks to the controller's network, so without a controller there is none.
//
// Loads walk the three tiers once per LoadAd (tier 1 first); a loaded ad is good for 4 hours.

#include <string>

#include "platform/ads/AdNetwork.h"

class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();

    std::string ID_TIER_1 = "house-app-open-1";
    std::string ID_TIER_2 = "house-app-open-2";
    std::string ID_TIER_3 = "house-app-open-3";
    static constexpr double kAdLifeSeconds = 4 * 3600.0;

    bool isShowingAd = false;
    bool showFirstOpen = false;
    bool ConfigOpenApp = true;
    bool ConfigResumeApp = true;
    bool hasDisplayedFirstAd = false;
    // A full-screen ad was shown: the next return to the window is its close, not the
    // player's return, and shows no app-open ad.
    bool ResumeFromAds = false;
    int tierIndex = 1;

    void LoadAd();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const;
    bool hasAd() const { return hasAd_; }
    // The controller hands over every callback of the app-open format.
    void Handle(const platform::AdCallback& callback);

private:
    const std::string& TierId(int tier) const;
    void Cover(bool on);
    bool covering_ = false;
    void LoadTier();

    bool hasAd_ = false;
    std::string adUnit_;  // the unit the held ad came from
    double loadTime_ = 0;
};
