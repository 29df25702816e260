#pragma once
// The rewarded-ad offer every screen that pays for watching an ad shares: a screen's button
// calls Ask; the reward arrives in onReward once, and only for the ad this offer asked for;
// no ad (or no ad framework at all) arrives in onNoAd. The framework's outcome events are
// shared by every screen, so an offer that did not ask ignores them.
//
// Attach it to the screen and set the two calls; it listens while enabled, so a screen that
// closed before the ad did never hears of it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class RewardedAdRequest : public engine::Component {
public:
    std::function<void()> onReward;
    std::function<void()> onNoAd;

    // An offer on the screen's own object whose outcomes call the screen's two handlers, for
    // as long as the screen lives.
    template <class Screen>
    static RewardedAdRequest& Attach(Screen& screen, void (Screen::*reward)(),
                                     void (Screen::*noAd)()) {
        auto& request = screen.gameObject().template AddComponent<RewardedAdRequest>();
        const engine::Ref<Screen> self(&screen);
        request.onReward = [self, reward] {
            if (Screen* live = self.Get()) {
                (live->*reward)();
            }
        };
        request.onNoAd = [self, noAd] {
            if (Screen* live = self.Get()) {
                (live->*noAd)();
            }
        };
        return request;
    }

    // Asks the ad framework for a rewarded ad.
    void Ask();
    // An ask is waiting for its outcome.
    bool asking() const { return asking_; }

    // The framework's outcomes.
    void OnCompleteRW();
    void OnFailRW();
    void OnCancelRW();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool asking_ = false;
    bool subscribed_ = false;
};
