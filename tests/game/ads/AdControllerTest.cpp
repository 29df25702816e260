// The controller: start-up and its gates, the request dispatch, pacing, the load back-off, the
// game-sound events, paid impressions and banners.

#include <vector>

#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/VantorAnalysisManager.h"
#include "tests/game/ads/AdFixture.h"
#include "tests/game/ads/RecordingAnalytics.h"
#include "tests/support/TestSupport.h"

using platform::AdFormat;
using Kind = platform::AdCallback::Kind;
using AdType = AdController::AdType;
using testing_support::ScopedListener;

TEST_F(AdFixture, StartUpLoadsEachConfiguredAndAllowedKind) {
    struct Case {
        const char* what;
        std::function<void(AdController&)> configure;
        int interstitial, rewarded, rewardedInterstitial;
        bool banner;
    };
    // The numbers are the expected loads in the order of the fields above. The first case hands
    // Start an empty function, so Start has to cope with having nothing to configure.
    const Case cases[] = {
        {"defaults", {}, 1, 1, 1, true},
        {"interstitial switched off by the device profile",
         [](AdController&) { AdConstants::Get().showInterstitialAd = false; }, 0, 1, 1, true},
        {"no rewarded unit", [](AdController& a) { a.RewardedAdUnitId.clear(); }, 1, 0, 1, true},
        {"banner switched off", [](AdController&) { AdConstants::Get().showBannerAd = false; }, 1,
         1, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The controller of the previous case has to be gone before Start brings up the next one;
        // the step gives its destruction a frame to take effect.
        if (AdController* old = AdController::instance()) {
            engine::Destroy(old->gameObject());
            Step();
        }
        // The cases write to the shared constants. Without this reset the interstitial switched
        // off in the second case would stay off in the third, which expects one interstitial load.
        session.Own<AdConstants>() = AdConstants{};
        Start(k.configure);
        EXPECT_EQ(net->loads(AdFormat::Interstitial), k.interstitial);
        EXPECT_EQ(net->loads(AdFormat::Rewarded), k.rewarded);
        EXPECT_EQ(net->loads(AdFormat::RewardedInterstitial), k.rewardedInterstitial);
        EXPECT_EQ(net->created(AdFormat::Banner), k.banner);
        EXPECT_TRUE(net->created(AdFormat::MRec));
        EXPECT_TRUE(AdController::instance()->isSdkInitialized());
    }
}

TEST_F(AdFixture, NothingLoadsOrShowsBeforeTheNetworkIsInitialised) {
    AdController& ads = Start([this](AdController&) { net->initialiseAtOnce = false; });
    EXPECT_EQ(net->loads(AdFormat::Interstitial), 0);
    engine::LogCapture log;
    ads.ShowAd(AdType::INTERSTITIAL);
    Step();
    EXPECT_TRUE(log.Contains("-------- Interstitial Ad is not ready yet --------"));
    // The refused request must not start a load of its own either: the network is not initialised
    // yet.
    EXPECT_EQ(net->loads(AdFormat::Interstitial), 0);
    EXPECT_EQ(net->shows(AdFormat::Interstitial), 0);
    // Told twice, it starts everything once.
    Push(Kind::Initialised, AdFormat::Interstitial, "");
    Push(Kind::Initialised, AdFormat::Interstitial, "");
    Step(2);
    EXPECT_EQ(net->loads(AdFormat::Interstitial), 1);
}

TEST_F(AdFixture, StaticFallsBackToTheInterstitialAndRewardedInterstitialToTheRewarded) {
    AdController& ads = Start([](AdController& a) { a.RewardedInterstitialAdUnitId.clear(); });
    ads.ShowAd(AdType::STATIC);  // no static unit: the interstitial
    EXPECT_TRUE(ads.isOnScreen(AdType::INTERSTITIAL));
    Step(2);
    ads.ShowAd(AdType::REWARDED_INTERSTITIAL);
    EXPECT_TRUE(ads.isOnScreen(AdType::REWARDED));

    // With this id gone as well, a STATIC request has no unit left to fall back to. The log
    // capture starts after the steps, so that only lines written by the request itself count; not
    // even a "not ready" line is expected.
    ads.InterstitialAdUnitId.clear();
    Step(2);
    engine::LogCapture log;
    const int shows = net->shows(AdFormat::Interstitial);
    ads.ShowAd(AdType::STATIC);  // neither: nothing at all
    EXPECT_EQ(net->shows(AdFormat::Interstitial), shows);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AdFixture, PausesAlternateInterstitialAndStatic) {
    // Static ads use the Interstitial format too, so the unit id is what tells the two apart, both
    // here and in the Hidden callback below.
    AdController& ads = Start([](AdController& a) { a.StaticAdUnitId = "house-static"; });
    AdConstants::Get().currentState = AdConstants::States::OnPause;
    std::vector<AdType> shown;
    for (int i = 0; i < 4; ++i) {
        ads.ChangeState();
        // Both types are tested on each round and whatever is on screen is recorded, so a round
        // that showed both ads, or none, would break the expected sequence of four.
        for (const AdType type : {AdType::INTERSTITIAL, AdType::STATIC}) {
            if (ads.isOnScreen(type)) {
                shown.push_back(type);
                net->Push(Kind::Hidden, AdFormat::Interstitial,
                          type == AdType::STATIC ? ads.StaticAdUnitId : ads.InterstitialAdUnitId);
            }
        }
        Run(1.5);  // past the pacing and the reload
    }
    EXPECT_EQ(shown, (std::vector<AdType>{AdType::INTERSTITIAL, AdType::STATIC,
                                          AdType::INTERSTITIAL, AdType::STATIC}));
    // The count covers all four pauses, not just the two that showed the static unit.
    EXPECT_EQ(ads.staticAdCount(), 4);
}

TEST_F(AdFixture, EachFullScreenKindWaitsItsDelayAfterAClose) {
    struct Case {
        AdType type;
        AdFormat format;
        const char* notReady;
    };
    const Case cases[] = {
        {AdType::INTERSTITIAL, AdFormat::Interstitial, "Interstitial Ad is not ready yet"},
        {AdType::STATIC, AdFormat::Interstitial, "Static Ad is not ready yet"},
        {AdType::REWARDED, AdFormat::Rewarded, "Rewarded Ad is not ready yet"},
        {AdType::REWARDED_INTERSTITIAL, AdFormat::RewardedInterstitial,
         "Rewarded interstitial Ad is not ready yet"},
    };
    // Without a static unit a STATIC request would show the interstitial, and the STATIC case
    // could not find its own type on screen.
    AdController& ads = Start([](AdController& a) { a.StaticAdUnitId = "house-static"; });
    AdConstants::Get().adDelay = 5;
    // Longer than the 5 s delay, so that pacing left over from start-up cannot refuse the first
    // show. The Run(6) that ends each case does the same for the next one.
    Run(6);
    for (const Case& k : cases) {
        SCOPED_TRACE(AdController::AdTypeName(k.type));
        net->SetReady(k.format, true);
        ads.ShowAd(k.type);
        ASSERT_TRUE(ads.isOnScreen(k.type));
        // The close is reported by hand and must name the right unit: interstitial and static
        // share a format, so the format alone would not say which of them closed.
        net->Push(Kind::Hidden, k.format,
                  k.type == AdType::STATIC         ? ads.StaticAdUnitId
                  : k.type == AdType::INTERSTITIAL ? ads.InterstitialAdUnitId
                  : k.type == AdType::REWARDED     ? ads.RewardedAdUnitId
                                                   : ads.RewardedInterstitialAdUnitId);
        Step(3);
        // Made ready again so that the delay is the only reason left to refuse. The refusal is
        // logged with the same "not ready" words as a missing ad.
        net->SetReady(k.format, true);
        engine::LogCapture log;
        ads.ShowAd(k.type);
        EXPECT_FALSE(ads.isOnScreen(k.type)) << "within the delay";
        EXPECT_TRUE(log.Contains(k.notReady));
        // Together with the three steps since the close this passes the 5 s delay.
        Run(5);
        net->SetReady(k.format, true);
        ads.ShowAd(k.type);
        EXPECT_TRUE(ads.isOnScreen(k.type)) << "after the delay";
        net->Push(Kind::Hidden, k.format,
                  k.type == AdType::STATIC         ? ads.StaticAdUnitId
                  : k.type == AdType::INTERSTITIAL ? ads.InterstitialAdUnitId
                  : k.type == AdType::REWARDED     ? ads.RewardedAdUnitId
                                                   : ads.RewardedInterstitialAdUnitId);
        Run(6);
    }
}

TEST_F(AdFixture, FailedLoadsRetryAfterTwoToTheNSecondsCappedAtSixtyFour) {
    // The answers are queued in the configure step so that the start-up load already gets the
    // first one. Eight errors cover that load and seven retries; the eighth retry is the first to
    // succeed.
    AdController& ads = Start([this](AdController&) {
        net->loadAnswers(AdFormat::Interstitial)
            .assign(8, platform::ScriptedAdNetwork::LoadAnswer::NetworkError);
    });
    // The first load failed at start-up; each retry is timed on real time, also while the
    // game is paused.
    engine::Time::SetTimeScale(0);
    std::vector<double> loadTimes;
    int seen = net->loads(AdFormat::Interstitial);
    const double start = engine::Time::unscaledTime();
    // The waits add up to 2 + 4 + 8 + 16 + 32 + 3 * 64 = 254 s. The 400 s limit ends the loop if a
    // retry never comes, and the size check below then fails.
    while (loadTimes.size() < 8 && engine::Time::unscaledTime() - start < 400) {
        Step();
        if (net->loads(AdFormat::Interstitial) > seen) {
            seen = net->loads(AdFormat::Interstitial);
            loadTimes.push_back(engine::Time::unscaledTime());
        }
    }
    ASSERT_EQ(loadTimes.size(), 8u);
    // The first wait, 2 s, lies before loadTimes[0], so the gaps between retries begin at 4.
    const double expected[] = {4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 0; i + 1 < loadTimes.size(); ++i) {
        EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expected[i], 0.05) << i;
    }
    // The eighth retry has been requested but not yet answered, so all eight failures still count;
    // the steps below let the success arrive and reset the counter.
    EXPECT_EQ(ads.interstitialRetryAttempt(), 8);
    // The eighth retry loaded; the next failure starts at 2 s again.
    Step(2);
    EXPECT_EQ(ads.interstitialRetryAttempt(), 0);
    EXPECT_FLOAT_EQ(AdController::RetryDelay(1), 2);
    EXPECT_FLOAT_EQ(AdController::RetryDelay(6), 64);
    // Two to the seventh would be 128, so this is the first attempt that the cap changes.
    EXPECT_FLOAT_EQ(AdController::RetryDelay(7), 64);
}

TEST_F(AdFixture, ARepeatedFailureOfOneLoadSchedulesOneRetry) {
    AdController& ads = Start([this](AdController&) {
        net->loadAnswers(AdFormat::Interstitial)
            .assign(1, platform::ScriptedAdNetwork::LoadAnswer::NoFill);
    });
    // The start-up load has already failed when Start returns, so the failure pushed next is a
    // second report of the same load. The two steps that follow are far shorter than the 2 s retry
    // delay, so no new load can affect the count.
    EXPECT_EQ(ads.interstitialRetryAttempt(), 1);
    Push(Kind::LoadFailed, AdFormat::Interstitial, ads.InterstitialAdUnitId);
    Step(2);
    EXPECT_EQ(ads.interstitialRetryAttempt(), 1);
}

TEST_F(AdFixture, GameSoundGoesOffBeforeAFullScreenAdAndOnAfterIt) {
    AdController& ads = Start();
    std::vector<bool> sound;
    // Declared after sound, so the listener is destroyed before the vector its callback writes to.
    ScopedListener listen(AdController::events().updateGameSoundMethod,
                          [&sound](bool on) { sound.push_back(on); });
    ads.ShowAd(AdType::INTERSTITIAL);
    // The sound goes off inside ShowAd itself, before any step; it comes back only once the ad has
    // closed during the steps below.
    EXPECT_EQ(sound, (std::vector<bool>{false}));
    Step(2);
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));

    sound.clear();
    // Gets past the pacing after the first ad, so that the next request reaches the network and
    // fails there instead of being refused by the controller.
    Run(1.5);
    net->showScripts.push_back(platform::ScriptedAdNetwork::ShowScript::DisplayFails);
    ads.ShowAd(AdType::INTERSTITIAL);
    Step(2);
    EXPECT_EQ(sound, (std::vector<bool>{false, true})) << "a failure gives the sound back too";

    sound.clear();
    // The request is turned down before anything is shown, so the sound must not be switched off:
    // no close would follow to switch it on again.
    net->SetReady(AdFormat::Rewarded, false);
    ads.ShowRewardedAd();
    Step(2);
    EXPECT_TRUE(sound.empty()) << "no ad, no sound events";
}

TEST_F(AdFixture, PaidImpressionsReachTheAnalyticsOncePerAd) {
    // Held here as well as handed over, so the test can read the recorded events.
    auto sdk = std::make_shared<RecordingAnalytics>();
    GameAnalytics::UseSdk(sdk);
    VantorAnalysisManager& manager =
        engine.CreateObject("Analytics").AddComponent<VantorAnalysisManager>(true);
    manager.fetchOnStart = false;
    AdController& ads = Start([this](AdController&) { net->revenue = 0.25; });
    net->showScripts.push_back(platform::ScriptedAdNetwork::ShowScript::Silent);
    // Drops whatever start-up recorded, so the counts below belong to this one ad.
    sdk->events.clear();
    ads.ShowAd(AdType::INTERSTITIAL);
    Push(Kind::RevenuePaid, AdFormat::Interstitial, ads.InterstitialAdUnitId);  // a duplicate
    // The test reports the close itself, which lets it place the duplicate payment while the ad is
    // still open.
    Push(Kind::Hidden, AdFormat::Interstitial, ads.InterstitialAdUnitId);
    Step(2);
    ASSERT_EQ(sdk->Count("paid_ad_impressions_new"), 1);
    EXPECT_EQ(sdk->Count("ad_interstitial"), 1);
    for (const RecordedEvent& e : sdk->events) {
        if (e.name == "paid_ad_impressions_new") {
            EXPECT_EQ(e.Line(), "paid_ad_impressions_new ad_platform=house ad_source=" +
                                    net->name() + " ad_unit_name=" + ads.InterstitialAdUnitId +
                                    " ad_format=INTERSTITIAL value=0.25 currency=USD");
        }
    }

    // Without the manager the same flow reports nothing.
    engine::Destroy(manager.gameObject());
    // Gives the manager's destruction time to take effect and passes the pacing, so the next ad
    // can show.
    Run(1.5);
    sdk->events.clear();
    ads.ShowAd(AdType::INTERSTITIAL);
    Step(2);
    EXPECT_EQ(VantorAnalysisManager::Instance(), nullptr);
    EXPECT_TRUE(sdk->events.empty());
}

TEST_F(AdFixture, BannersFollowTheirShowAndHideRequests) {
    AdController& ads = Start();
    ads.ShowBannerAd();
    Step(2);
    EXPECT_TRUE(ads.isBannerShowing(AdController::BannerAdTypes::BANNER));
    ads.HideBannerAd();
    // Hiding takes effect at once, without a step, whereas showing needed steps for the network's
    // answer.
    EXPECT_FALSE(ads.isBannerShowing(AdController::BannerAdTypes::BANNER));
    EXPECT_EQ(net->bannerHides(AdFormat::Banner), 1);

    // The medium rectangle is not available while its show waits for an answer: a hide then
    // does nothing.
    ads.showNativeBannerAd();
    ads.hideNativeBannerAd();
    EXPECT_EQ(net->bannerHides(AdFormat::MRec), 0);
    Step(2);
    ads.hideNativeBannerAd();
    // One, not two: the hide made while the show was waiting was dropped, not kept for later.
    EXPECT_EQ(net->bannerHides(AdFormat::MRec), 1);
}
