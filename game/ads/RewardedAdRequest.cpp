/*
 * Filters the ad controller's shared outcome events down to the ad this offer asked for. Ask
 * raises asking_ and the first outcome lowers it, so a reward meant for another screen finds it
 * false and is ignored. OnFailRW also answers when there is no controller at all, which is how Ask
 * reports that case.
 */
#include "game/ads/RewardedAdRequest.h"

#include "game/ads/AdController.h"
#include "game/state/GameSession.h"

void RewardedAdRequest::OnEnable() {
    AdController::Events& e = AdController::events();
    e.gaveRewardMethod.Add(this, &RewardedAdRequest::OnCompleteRW);
    e.noRewardedVideoMethod.Add(this, &RewardedAdRequest::OnFailRW);
    e.cancelRewardedAdMethod.Add(this, &RewardedAdRequest::OnCancelRW);
    subscribed_ = true;
}

void RewardedAdRequest::OnDisable() {
    if (!subscribed_ || GameSession::Find() == nullptr) {
        return;
    }
    AdController::Events& e = AdController::events();
    e.gaveRewardMethod.Remove(this, &RewardedAdRequest::OnCompleteRW);
    e.noRewardedVideoMethod.Remove(this, &RewardedAdRequest::OnFailRW);
    e.cancelRewardedAdMethod.Remove(this, &RewardedAdRequest::OnCancelRW);
    subscribed_ = false;
    asking_ = false;  // whatever comes back now is not for this screen
}

void RewardedAdRequest::Ask() {
    if (asking_) {
        return;  // one ad at a time: a second tap while it loads or plays asks nothing more
    }
    AdController* ads = AdController::instance();
    if (ads == nullptr) {
        OnFailRW();
        return;
    }
    // Set before the call, so an outcome raised while ShowRewardedAd is still running is already
    // recognised.
    asking_ = true;
    ads->ShowRewardedAd();
}

void RewardedAdRequest::OnCompleteRW() {
    if (!asking_) {
        return;
    }
    // Cleared before the callback, so onReward may itself call Ask again.
    asking_ = false;
    if (onReward) {
        onReward();
    }
}

void RewardedAdRequest::OnFailRW() {
    const bool mine = asking_ || AdController::instance() == nullptr;
    asking_ = false;
    if (mine && onNoAd) {
        onNoAd();
    }
}

void RewardedAdRequest::OnCancelRW() {
    asking_ = false;
}
