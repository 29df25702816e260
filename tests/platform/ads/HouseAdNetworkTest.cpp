// The house network: its settings file, its worker thread and the hand-over to the main
// thread, latency on the game's clock, fill and failures, and the presenter's reports.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ads/CallbackQueue.h"
#include "platform/ads/HouseAdNetwork.h"

using platform::AdCallback;
using platform::AdFormat;
using Kind = AdCallback::Kind;

namespace {

// Records what the network asks it to show and keeps the latest report callback, so a test can
// play the part of the player who earns a reward or closes the ad. The network owns it; the
// fixture has just a raw pointer.
class FakePresenter final : public platform::HouseAdPresenter {
public:
    bool PresentFullScreen(const platform::HouseCreative& creative, AdFormat, float seconds,
                           Report r) override {
        shown.push_back(creative.title);
        rewardSeconds = seconds;
        report = std::move(r);
        // Returning false stands for an interface that refuses the ad, which the network must turn
        // into a DisplayFailed callback.
        return accept;
    }
    void ShowBanner(const platform::HouseCreative& creative, AdFormat,
                    platform::BannerPosition) override {
        banners.push_back(creative.title);
    }
    void HideBanner(AdFormat) override { ++hides; }

    bool accept = true;
    std::vector<std::string> shown, banners;
    // Starts at a value no real reward time has, so a show that never passed one on would be
    // noticed.
    float rewardSeconds = -1;
    Report report;
    int hides = 0;
};

struct Clock {
    double now = 0;
};

// A network on a hand-driven clock; Wait polls until the worker has answered what is due.
class HouseAdNetworkTest : public ::testing::Test {
protected:
    void Make(platform::HouseAdConfig config) {
        // The time source reads the fixture's clock whenever it is called, so changing clock.now
        // moves the network's time at once. Calling Make again replaces the network and destroys
        // the old one with its presenter, so pointers taken from it earlier must not be used.
        net = std::make_unique<platform::HouseAdNetwork>(std::move(config),
                                                         [this] { return clock.now; });
        auto p = std::make_unique<FakePresenter>();
        // The pointer is taken before ownership moves to the network and stays valid only while
        // that network lives.
        presenter = p.get();
        net->SetPresenter(std::move(p));
    }
    // Gives the worker real time without moving the game clock, so a callback due later than
    // clock.now never arrives here. It gives up after 2000 tries of about a millisecond each and
    // returns what it has, so callers must check the size; one Poll may also bring more than was
    // asked for.
    std::vector<AdCallback> PollUntil(std::size_t count) {
        std::vector<AdCallback> out;
        for (int i = 0; i < 2000 && out.size() < count; ++i) {
            net->Poll(clock.now, out);
            if (out.size() < count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return out;
    }
    // Declared before the network so that it is destroyed after it, since the network's time
    // source reads it.
    Clock clock;
    std::unique_ptr<platform::HouseAdNetwork> net;
    FakePresenter* presenter = nullptr;
};

// Gives every format the same behaviour. Rates of 0 and 1 take chance out of the answers, and the
// latency is in seconds of the game's clock.
platform::HouseAdConfig Config(float fill, float errorRate, float latency) {
    platform::HouseAdConfig c = platform::HouseAdConfig::Defaults();
    for (auto& f : c.formats) {
        f = {fill, errorRate, latency};
    }
    return c;
}

}  // namespace

TEST(HouseAdConfigTest, ShippedFileReadsAndBadFieldsAreNamed) {
    platform::HouseAdConfig c;
    std::string error;
    ASSERT_TRUE(
        platform::HouseAdConfig::Load(std::string(PD_CONTENT_DIR) + "/ads/house.json", c, error))
        << error;
    EXPECT_EQ(c.creatives.size(), 3u);
    EXPECT_EQ(c.creatives[0].title, "Knockout Cup");
    EXPECT_FLOAT_EQ(c.rewardedSeconds, 5);

    struct Case {
        const char* text;
        const char* field;
    };
    // The rows cover a rate above 1, a fill of 0.8 and an error rate of 0.5 that make 1.3
    // together, a reward time of zero, a misspelt format that must be refused and not ignored, a
    // colour with digits that are not hexadecimal, and text that is no JSON, where the file name
    // is all there is to report.
    const Case cases[] = {
        {R"({"formats": {"rewarded": {"fill": 1.5}}})", "formats.rewarded.fill"},
        {R"({"formats": {"banner": {"fill": 0.8, "errorRate": 0.5}}})", "formats.banner.errorRate"},
        {R"({"rewardedSeconds": 0})", "rewardedSeconds"},
        {R"({"formats": {"interstitals": {}}})", "interstitals"},
        {R"({"creatives": [{"title": "X", "text": "Y", "action": "Z", "colours": ["#zz0000", "#000000"]}]})",
         "creatives[0].colours"},
        {"{ not json", "house.json"},
    };
    for (const Case& k : cases) {
        platform::HouseAdConfig kept = platform::HouseAdConfig::Defaults();
        // Marks the settings with a value set by hand, so that a failed parse that overwrote them
        // would show.
        kept.seed = 99;
        EXPECT_FALSE(platform::HouseAdConfig::Parse(k.text, "ads/house.json", kept, error))
            << k.text;
        EXPECT_NE(error.find("ads/house.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
        EXPECT_EQ(kept.seed, 99u) << "a bad file leaves the settings as they were";
    }
}

TEST_F(HouseAdNetworkTest, LoadsAreAnsweredByTheWorkerAndHandedOverWhenDue) {
    Make(Config(1, 0, 0.5f));
    net->Initialise();
    net->Load(AdFormat::Interstitial, "unit");
    std::vector<AdCallback> out;
    // The real pause lets the worker get ahead while the game clock stays at 0. The poll must
    // still be empty, which also holds for the Initialised callback, so what decides is the game's
    // time and not how soon the worker finishes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    net->Poll(clock.now, out);
    EXPECT_TRUE(out.empty()) << "nothing is due before its latency on the game's clock";
    // Exactly the latency of a load made at 0, so a callback counts as due when the clock equals
    // its time, not just once it has passed.
    clock.now = 0.5;
    out = PollUntil(2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Initialised);
    EXPECT_EQ(out[1].kind, Kind::Loaded);
    EXPECT_EQ(out[1].adUnit, "unit");
    EXPECT_EQ(out[1].info.networkName, "house");
    EXPECT_EQ(out[1].info.revenue, 0.0);
    EXPECT_TRUE(net->IsReady(AdFormat::Interstitial, "unit"));
    EXPECT_NE(net->workerId(), std::this_thread::get_id());
}

TEST_F(HouseAdNetworkTest, FillAndErrorRatesDecideTheAnswer) {
    struct Case {
        float fill, errorRate;
        platform::AdError expected;
    };
    // With both rates at 0 the answer is NoFill, an error rate of 1 gives NetworkError, and a fill
    // of 1 loads. Each pass makes a new network, so an ad loaded in one case cannot make the next
    // look ready.
    for (const Case k :
         {Case{0, 0, platform::AdError::NoFill}, Case{0, 1, platform::AdError::NetworkError},
          Case{1, 0, platform::AdError::None}}) {
        Make(Config(k.fill, k.errorRate, 0));
        net->Load(AdFormat::Rewarded, "r");
        const auto out = PollUntil(1);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind,
                  k.expected == platform::AdError::None ? Kind::Loaded : Kind::LoadFailed);
        EXPECT_EQ(out[0].error, k.expected);
        EXPECT_EQ(net->IsReady(AdFormat::Rewarded, "r"), k.expected == platform::AdError::None);
    }
}

TEST_F(HouseAdNetworkTest, AShowUsesTheLoadedAdOnceAndReportsThroughThePresenter) {
    Make(Config(1, 0, 0));
    net->Load(AdFormat::Rewarded, "r");
    // Waits for the load's answer, so that there is an ad to show; the callback itself is not
    // needed.
    PollUntil(1);
    net->Show(AdFormat::Rewarded, "r");
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_FLOAT_EQ(presenter->rewardSeconds, 5);
    // The ad is used up by the show itself, before the presenter has reported anything back.
    EXPECT_FALSE(net->IsReady(AdFormat::Rewarded, "r"));
    // The creative reports back from the interface; the answers come out of Poll in order.
    presenter->report(Kind::RewardReceived);
    presenter->report(Kind::Hidden);
    // Four callbacks are due: Displayed and RevenuePaid come from the show, the other two from the
    // reports made above.
    auto out = PollUntil(4);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, Kind::Displayed);
    EXPECT_EQ(out[1].kind, Kind::RevenuePaid);
    EXPECT_EQ(out[2].kind, Kind::RewardReceived);
    EXPECT_EQ(out[3].kind, Kind::Hidden);
    EXPECT_EQ(out[3].info.creative, presenter->shown[0]);

    // A second show without a new load fails to display; so does one the interface refuses.
    net->Show(AdFormat::Rewarded, "r");
    out = PollUntil(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::DisplayFailed);
    net->Load(AdFormat::Rewarded, "r");
    PollUntil(1);
    // This time an ad is loaded, so the refusal by the presenter is the one reason left for the
    // failure.
    presenter->accept = false;
    net->Show(AdFormat::Rewarded, "r");
    out = PollUntil(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::DisplayFailed);
}

TEST_F(HouseAdNetworkTest, ACreativeClosedAfterTheNetworkWentIsHarmless) {
    Make(Config(1, 0, 0));
    net->Load(AdFormat::Interstitial, "i");
    PollUntil(1);
    net->Show(AdFormat::Interstitial, "i");
    // Copied out first because the presenter is destroyed with the network, and its report member
    // with it. The copy is then the callback an interface might still hold.
    const platform::HouseAdPresenter::Report report = presenter->report;
    net.reset();
    report(Kind::Hidden);  // must not touch the destroyed network
}

TEST_F(HouseAdNetworkTest, BannersShowOnlyOnceCreatedAndWhileWanted) {
    Make(Config(1, 0, 0));
    net->ShowBanner(AdFormat::Banner, "b");
    // No callback is expected, so this runs through every try and takes about two seconds or more.
    // A shorter wait could miss a late answer.
    EXPECT_TRUE(PollUntil(1).empty());
    net->CreateBanner(AdFormat::Banner, "b", platform::BannerPosition::BottomRight);
    net->ShowBanner(AdFormat::Banner, "b");
    const auto out = PollUntil(2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Loaded);
    EXPECT_EQ(out[1].kind, Kind::RevenuePaid);
    EXPECT_EQ(presenter->banners.size(), 1u);
    // Hidden before its load answered: it stays hidden.
    net->ShowBanner(AdFormat::Banner, "b");
    net->HideBanner(AdFormat::Banner, "b");
    // Gives an answer time to arrive after the banner was hidden. The count staying at 1, from the
    // first show, proves that a late load does not bring the banner back.
    PollUntil(1);
    EXPECT_EQ(presenter->banners.size(), 1u);
}

// Four threads post 250 callbacks each. All are joined before the drain, so every post has
// finished and the total must be exactly 1000; a smaller number would mean that concurrent posts
// overwrote each other. Default callbacks are due at time 0.
TEST(CallbackQueueTest, PostsFromManyThreadsAllArriveOnTheDrainingThread) {
    platform::CallbackQueue queue;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&queue] {
            for (int i = 0; i < 250; ++i) {
                queue.Post(AdCallback{});
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::vector<AdCallback> out;
    queue.Drain(0, out);
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(queue.Pending(), 0u);
}
