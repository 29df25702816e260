/*
 * Listens to the session's pause event while enabled, times how long the window was away, and on
 * return asks AppOpenAdManager for an ad if that was long enough.
 */
#include "game/ads/AppOpenAdLauncher.h"

#include "engine/core/Time.h"
#include "game/ads/AppOpenAdManager.h"

void AppOpenAdLauncher::AwakeOpen() {
    AppOpenAdManager::Instance().LoadAd();
}

void AppOpenAdLauncher::OnEnable() {
    engine::DontDestroyOnLoad(gameObject());
    GameSession::Current().applicationPause.Add(this, &AppOpenAdLauncher::OnApplicationPause);
    subscribed_ = true;
}

void AppOpenAdLauncher::OnDisable() {
    if (GameSession* session = GameSession::Find(); session != nullptr && subscribed_) {
        session->applicationPause.Remove(this, &AppOpenAdLauncher::OnApplicationPause);
    }
    subscribed_ = false;
}

void AppOpenAdLauncher::OnApplicationPause(bool paused) {
    const double now = engine::Time::unscaledTime();
    if (paused) {
        // A repeated pause keeps the first start time: away at 100, paused again at 110 and back
        // at 131 counts as 31 seconds.
        if (awaySince_ < 0) {
            awaySince_ = now;
        }
        return;
    }
    const bool longEnough = awaySince_ >= 0 && now - awaySince_ >= minAwaySeconds;
    awaySince_ = -1;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    if (manager.ConfigResumeApp && !manager.ResumeFromAds && longEnough) {
        manager.ShowAdIfAvailable();
    }
    // Cleared on every return, even a short one, so one setting of the flag suppresses one return
    // at most.
    manager.ResumeFromAds = false;
}
