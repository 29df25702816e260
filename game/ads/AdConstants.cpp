/*
 * Decides the small questions the ad code asks, such as whether to offer the rating prompt,
 * whether this session may open with an ad and whether a network is there. Counts and keys live in
 * GameConstants, while switches and device probes come from the session's record, so the static
 * helpers keep no state of their own.
 */
#include "game/ads/AdConstants.h"

#include "game/ads/AdController.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

AdConstants& AdConstants::Get() {
    return GameSession::Current().Own<AdConstants>();
}

bool AdConstants::shouldDisplayRateMenu() {
    return GameConstants::GetRateKey() == 1;
}

void AdConstants::userHasRatedApp() {
    // With the key at 0, shouldDisplayRateMenu turns false from here on.
    GameConstants::SetRateKey(0);
    if (AdController* ads = AdController::instance()) {
        ads->HideBannerAd();
    }
}

bool AdConstants::CanShowFirstAppOpen() {
    const int count = GameConstants::GetGameSessionCount();
    const int every = Get().firstAppOpenSession;
    if (every == 0) {
        return count == 0;  // no quotient: the remainder is the count itself
    }
    // With a divisor of 3, counts 0, 3 and 6 pass.
    return count % every == 0;
}

void AdConstants::CountGameSession() {
    GameConstants::CountGameSession();
}

bool AdConstants::shouldDisplayCPMenu() {
    return GameConstants::GetCPMenu() == 1;
}

bool AdConstants::isInternetReachable() {
    const AdConstants& record = Get();
    // Calling an empty std::function throws, so the probe is tested first.
    return record.networkReachable && record.networkReachable();
}

bool AdConstants::GetInternetStatus() {
    return Get().isInternetAvaialble && isInternetReachable();
}

bool AdConstants::checkPackageAppIsPresent(const std::string& package) {
    const AdConstants& record = Get();
    if (!record.installedPackages) {
        return false;
    }
    for (const std::string& installed : record.installedPackages()) {
        if (installed == package) {
            return true;
        }
    }
    return false;
}

std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    return "<color=" + color + ">" + (bold ? "<b>" : "") + text + (bold ? "</b>" : "") + "</color>";
}
