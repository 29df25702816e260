// Rewarded ads pay once: the outcomes a screen sees for one tap, and the faults of a real
// network (duplicate, late and out-of-order callbacks, a reward together with a failure,
// callbacks from another thread) against the screens that asked and those that did not.

#include <thread>
#include <vector>

#include "game/ads/RewardedAdRequest.h"
#include "tests/game/ads/AdFixture.h"
#include "tests/support/TestSupport.h"

using platform::AdFormat;
using Kind = platform::AdCallback::Kind;
using Script = platform::ScriptedAdNetwork::ShowScript;

namespace {

// A screen with a rewarded offer, counting what reached it.
struct Offer {
    engine::Ref<RewardedAdRequest> request;
    int rewards = 0;
    int noAd = 0;
};

}  // namespace

class RewardedFlowTest : public AdFixture {
protected:
    Offer& MakeOffer(const char* name) {
        auto offer = std::make_unique<Offer>();
        RewardedAdRequest& r = engine.CreateObject(name).AddComponent<RewardedAdRequest>();
        Offer* o = offer.get();
        r.onReward = [o] { ++o->rewards; };
        r.onNoAd = [o] { ++o->noAd; };
        o->request = r;
        offers_.push_back(std::move(offer));
        return *o;
    }
    void Rewarded(Kind kind) { Push(kind, AdFormat::Rewarded, "house-rewarded"); }

    std::vector<std::unique_ptr<Offer>> offers_;
};

TEST_F(RewardedFlowTest, OneTapGivesOneOutcomeOnlyToTheScreenThatAsked) {
    Start();
    Offer& asking = MakeOffer("PowerShop");
    Offer& bystander = MakeOffer("CoinShop");
    int gave = 0, cancelled = 0, none = 0;
    AdController::Events& e = AdController::events();
    testing_support::ScopedListener a(e.gaveRewardMethod, [&] { ++gave; });
    testing_support::ScopedListener b(e.cancelRewardedAdMethod, [&] { ++cancelled; });
    testing_support::ScopedListener c(e.noRewardedVideoMethod, [&] { ++none; });

    asking.request->Ask();  // watched to the reward and closed
    Step(2);
    EXPECT_EQ(asking.rewards, 1);
    EXPECT_EQ(bystander.rewards, 0) << "a screen that did not ask is not paid";
    EXPECT_EQ(gave, 1);

    Run(1.5);
    net->showScripts.push_back(Script::ClosedEarly);
    asking.request->Ask();
    Step(2);
    EXPECT_EQ(asking.rewards, 1);
    EXPECT_EQ(cancelled, 1);

    Run(1.5);
    asking.request->Ask();  // the flag was cleared at the last close: this one pays
    Step(2);
    EXPECT_EQ(asking.rewards, 2);

    // Within the pacing delay: no ad, at once, and nothing paid.
    asking.request->Ask();
    EXPECT_EQ(none, 1);
    EXPECT_EQ(asking.noAd, 1);
    EXPECT_EQ(bystander.noAd, 0);
    EXPECT_EQ(asking.rewards, 2);
}

TEST_F(RewardedFlowTest, FaultsOfTheNetworkPayOnceOrNotAtAll) {
    struct Case {
        const char* what;
        std::vector<Kind> after;  // what the network sends once the ad is up
        int rewards;
        int noAd;
    };
    const Case cases[] = {
        {"watched", {Kind::RewardReceived, Kind::Hidden}, 1, 0},
        {"reward twice", {Kind::RewardReceived, Kind::RewardReceived, Kind::Hidden}, 1, 0},
        {"closed twice", {Kind::RewardReceived, Kind::Hidden, Kind::Hidden}, 1, 0},
        {"reward after the close", {Kind::Hidden, Kind::RewardReceived}, 0, 0},
        {"reward, then a display failure", {Kind::RewardReceived, Kind::DisplayFailed}, 0, 1},
        {"failure, then a late reward and close",
         {Kind::DisplayFailed, Kind::RewardReceived, Kind::Hidden},
         0,
         1},
        {"displayed after the close", {Kind::RewardReceived, Kind::Hidden, Kind::Displayed}, 1, 0},
    };
    Start();
    Offer& offer = MakeOffer("Shop");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        offer.rewards = offer.noAd = 0;
        Run(1.5);
        net->SetReady(AdFormat::Rewarded, true);
        net->showScripts.push_back(Script::Silent);
        offer.request->Ask();
        for (const Kind kind : k.after) {
            Rewarded(kind);
        }
        Step(3);
        EXPECT_EQ(offer.rewards, k.rewards);
        EXPECT_EQ(offer.noAd, k.noAd);
        EXPECT_FALSE(AdConstants::Get().sawRewarded) << "nothing carries over to the next ad";
        // The next ad, closed early, pays nothing: no stale reward.
        Run(1.5);
        net->SetReady(AdFormat::Rewarded, true);
        net->showScripts.push_back(Script::ClosedEarly);
        offer.request->Ask();
        Step(3);
        EXPECT_EQ(offer.rewards, k.rewards);
    }
}

TEST_F(RewardedFlowTest, AScreenThatClosedBeforeTheAdNeverHearsOfIt) {
    Start();
    Offer& offer = MakeOffer("CharacterCards");
    net->showScripts.push_back(Script::Silent);
    offer.request->Ask();
    engine::Destroy(offer.request->gameObject());
    Step();
    Rewarded(Kind::RewardReceived);
    Rewarded(Kind::Hidden);
    Step(2);  // must not reach the destroyed screen (the sanitizer build checks the memory)
    EXPECT_EQ(offer.rewards, 0);
    EXPECT_EQ(AdController::events().gaveRewardMethod.Count(), 0u);

    // A hidden screen stops listening too, and asks afresh when shown again.
    Offer& other = MakeOffer("Shop");
    net->showScripts.push_back(Script::Silent);
    Run(1.5);
    other.request->Ask();
    other.request->gameObject().SetActive(false);
    Rewarded(Kind::RewardReceived);
    Rewarded(Kind::Hidden);
    Step(2);
    other.request->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(other.rewards, 0);
    EXPECT_FALSE(other.request->asking());
}

TEST_F(RewardedFlowTest, CallbacksFromAnotherThreadAreHandledOnTheMainThread) {
    Start();
    Offer& offer = MakeOffer("Shop");
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id handledOn;
    testing_support::ScopedListener listen(AdController::events().gaveRewardMethod,
                                           [&] { handledOn = std::this_thread::get_id(); });
    net->showScripts.push_back(Script::Silent);
    offer.request->Ask();
    std::thread network([this] {
        Rewarded(Kind::RewardReceived);
        Rewarded(Kind::Hidden);
    });
    network.join();
    EXPECT_EQ(offer.rewards, 0) << "nothing runs until the main thread polls";
    Step();
    EXPECT_EQ(offer.rewards, 1);
    EXPECT_EQ(handledOn, main);
}

TEST_F(RewardedFlowTest, WithoutTheFrameworkAnOfferAnswersNoAd) {
    Offer& offer = MakeOffer("Shop");
    ASSERT_EQ(AdController::instance(), nullptr);
    offer.request->Ask();
    EXPECT_EQ(offer.noAd, 1);
    EXPECT_EQ(offer.rewards, 0);
    EXPECT_FALSE(offer.request->asking());
}
