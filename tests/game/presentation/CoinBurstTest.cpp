// The coin burst on a bare interface, on real time while game time stands still (it plays on
// paused result screens): timing of the emission, the flight into the counter, the coins'
// lifetime and their reuse.

#include <map>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "game/presentation/RoyalCollectingAnimation.h"
#include "game/presentation/RoyalCollectingController.h"

namespace {

using SoundMode = RoyalCollectingAnimation::PLAY_SOUND_MODE;
using ExpansionMode = RoyalCollectingAnimation::EXPANSION_MODE;

// Builds a controller whose coins come from a small template, then lets each test start a burst
// and step frames through Watch. The tests read the results from the controller's own _itemList
// and from the times Watch records.
class CoinBurstTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // With game time frozen, a coin can only move, chime or expire if it runs on unscaled
        // time.
        engine::Time::SetTimeScale(0);
        counter = &Node("CoinDisplay", {100, 50}, {1800, 20}).transform();
        auto& controller =
            Node("CoinBurst", {10, 10}, {955, 535}).AddComponent<RoyalCollectingController>();
        controller.itemTemplate = {"Coin", [](engine::GameObject& coin) {
                                       engine::RectTransform::Of(coin).sizeDelta = {40, 40};
                                       coin.AddComponent<engine::Image>();
                                       coin.AddComponent<RoyalCollectingAnimation>();
                                   }};
        controller.itemDisplayer = counter;
        burst = &controller;
    }
    // Runs frames until seconds have passed, noting when each coin first showed.
    void Watch(double seconds) {
        // The microsecond taken off keeps rounding in the summed frame times from adding one more
        // frame at the end.
        const double end = engine::Time::unscaledTime() + seconds - 1e-6;
        while (engine::Time::unscaledTime() < end) {
            engine.Step(kFrame);
            for (const auto& coin : burst->_itemList) {
                // An entry can be a handle to a coin already gone, so it is tested before use.
                // Only the first sighting is stored, so a coin flown again keeps its first time.
                if (coin && coin->_animationRunning && !shownAt.contains(coin->Handle().index)) {
                    shownAt[coin->Handle().index] = engine::Time::unscaledTime();
                }
            }
        }
    }
    int LiveCoins() const {
        int n = 0;
        for (const auto& coin : burst->_itemList) {
            n += coin ? 1 : 0;
        }
        return n;
    }
    // Measured with the same CanvasPoint as the coins, so the two positions can be compared
    // directly.
    engine::Vec2 CounterPoint() const {
        return RoyalCollectingAnimation::CanvasPoint(
            *counter->gameObject().GetComponent<engine::RectTransform>());
    }

    engine::Ref<engine::Transform> counter;
    RoyalCollectingController* burst = nullptr;
    std::map<std::uint32_t, double> shownAt;
};

// Ten coins have nine gaps of 0.2 s, which gives the 1.8 s between first and last. Watch sees a
// coin only after a whole frame, hence the tolerance on each time.
TEST_F(CoinBurstTest, TenCoinsLeaveAFifthOfASecondApartAndLandInTheCounter) {
    ASSERT_EQ(RoyalCollectingController::_instance(), burst);
    const double start = engine::Time::unscaledTime();
    burst->CollectItemByRewardedAd(10);
    Watch(2.05);
    // These stop the test on a wrong count, because the front and back reads below need filled
    // containers.
    ASSERT_EQ(burst->_itemList.size(), 10u);
    ASSERT_EQ(shownAt.size(), 10u);
    std::vector<double> times;
    for (const auto& [id, t] : shownAt) {
        times.push_back(t - start);
    }
    // The map is ordered by handle index, not by time, so the gaps mean nothing until the times
    // are sorted.
    std::sort(times.begin(), times.end());
    EXPECT_NEAR(times.front(), RoyalCollectingAnimation::kStartDelay, 0.011);
    EXPECT_NEAR(times.back() - times.front(), 1.8, 0.011) << "the last one 1.8 s after the first";
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], 0.2, 0.011);
    }

    // The first coin's flight: half a second up, half a second into the counter.
    RoyalCollectingAnimation& first = *burst->_itemList.front();
    // At 2.05 s the first coin has finished its one-second flight but not its 2.2 s life, so it
    // can still be read.
    EXPECT_FALSE(first._animationRunning);
    EXPECT_FALSE(first._image->enabled()) << "hidden once it has landed";
    const engine::Vec2 landed = RoyalCollectingAnimation::CanvasPoint(
        *first.gameObject().GetComponent<engine::RectTransform>());
    EXPECT_NEAR(landed.x, CounterPoint().x, 0.5f);
    EXPECT_NEAR(landed.y, CounterPoint().y, 0.5f);
    EXPECT_NEAR(first.transform().localScale().x, 0.5f, 0.01f);

    // This brings the clock to 2.25 s: the first coin is past 2.2 s, while the second, 0.2 s
    // younger, lasts until about 2.4 s.
    Watch(0.2);
    EXPECT_EQ(LiveCoins(), 9) << "a coin lives 2.2 s";
    Watch(2);
    EXPECT_EQ(LiveCoins(), 0);
}

TEST_F(CoinBurstTest, TheSoundPlaysOncePerCoinAtTheStartOrAtTheEnd) {
    struct Case {
        SoundMode mode;
        int soundsEarly;  // within the first coin's flight
        int soundsAll;
        int liveAfterFlights;
    };
    // At 0.65 s all three coins have left and none has finished its one-second flight, so only the
    // start mode has chimed. At 1.75 s all have landed, yet none is 2.2 s old, so a missing coin
    // was removed by its landing.
    for (const Case c : {Case{SoundMode::None, 0, 0, 3}, Case{SoundMode::Start_Beginning, 3, 3, 3},
                         Case{SoundMode::End_The_Collect, 0, 3, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        burst->_playSoundMode = c.mode;
        burst->_itemList.clear();
        log.Clear();
        burst->CollectItem(3);
        Watch(0.65);
        EXPECT_EQ(log.Count("sound: coin"), c.soundsEarly);
        Watch(1.1);
        EXPECT_EQ(log.Count("sound: coin"), c.soundsAll);
        EXPECT_EQ(LiveCoins(), c.liveAfterFlights) << "coins that chime on landing go with it";
        // Outlasts the lives of the remaining coins, so the next case does not start with coins
        // from this one.
        Watch(2);
    }
}

TEST_F(CoinBurstTest, AnIdleCoinIsReusedAndNotDestroyedInMidFlight) {
    burst->CollectItem(1);
    Watch(1.5);  // landed, idle, 0.7 s of life left
    // A handle of its own follows this one coin, whatever happens to the list, and reads empty
    // once the coin is destroyed.
    const engine::Ref<RoyalCollectingAnimation> coin = burst->_itemList.front();
    ASSERT_TRUE(coin);
    ASSERT_FALSE(coin->_animationRunning);
    const std::size_t objects = engine.ObjectCount();
    burst->CollectItem(1);
    EXPECT_EQ(engine.ObjectCount(), objects) << "no new coin";
    // The coin is now 2.4 s old, past its 2.2 s, but only 0.9 s into a second flight that takes at
    // least one second. Another 0.5 s covers the landing, after which the overdue removal takes
    // place.
    Watch(0.9);
    EXPECT_TRUE(coin) << "its old lifetime ran out during the flight";
    EXPECT_TRUE(coin->_animationRunning);
    Watch(0.5);
    EXPECT_FALSE(coin) << "gone once it has landed";
}

TEST_F(CoinBurstTest, ExplosiveCoinsScatterFromTheGivenPoint) {
    burst->_expansionMode = ExpansionMode::Explosive;
    burst->CollectItemAtPosition(4, {300, 900});
    // The controller's popPosition is moved during the call itself, before any frame runs.
    EXPECT_NEAR(RoyalCollectingAnimation::CanvasPoint(
                    *burst->popPosition->gameObject().GetComponent<engine::RectTransform>())
                    .x,
                300, 1e-3f);
    // Late enough for the fourth coin, which leaves 0.6 s after the first, to be in flight, and
    // early enough that it is still in the outward half and close to the point. No coin is near
    // 2.2 s old, so the handles are read without a test.
    Watch(0.9);
    std::vector<engine::Vec2> points;
    for (const auto& coin : burst->_itemList) {
        points.push_back(RoyalCollectingAnimation::CanvasPoint(
            *coin->gameObject().GetComponent<engine::RectTransform>()));
    }
    ASSERT_EQ(points.size(), 4u);
    // Coins that have not reached the collection yet spread around the point, not just up.
    EXPECT_NE(points[2].x, points[3].x);
    EXPECT_LT(engine::Distance(points[3], {300, 900}), 60.0f);
}

// An empty template must end in a log message and an empty list, not in a failed build of a coin.
TEST_F(CoinBurstTest, WithoutACoinTemplateNothingFlies) {
    burst->itemTemplate = {};
    burst->CollectItem(5);
    Watch(1);
    EXPECT_TRUE(burst->_itemList.empty());
    EXPECT_TRUE(log.Contains("has no coin template"));
}

TEST_F(CoinBurstTest, TheFirstLiveControllerIsTheInstanceUntilItGoes) {
    auto& second = Node("Second", {10, 10}).AddComponent<RoyalCollectingController>();
    EXPECT_EQ(RoyalCollectingController::_instance(), burst);
    engine::Destroy(burst->gameObject());
    engine.Step(kFrame);
    // The second controller is still alive here, but it is not promoted when the first one goes.
    EXPECT_EQ(RoyalCollectingController::_instance(), nullptr);
    (void)second;
}

}  // namespace
