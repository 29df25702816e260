// The app-open ad on the window's return, the rating gate and the other switchboard helpers,
// and the single-instance bases.

#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/Singleton.h"
#include "game/state/GameConstants.h"
#include "tests/game/ads/AdFixture.h"
#include "tests/support/TestSupport.h"

using platform::AdFormat;
using Kind = platform::AdCallback::Kind;

// Drives the app-open ad, the rating gate, the AdConstants helpers and the two single-instance
// bases on the fixture's engine. An app-open test starts the controller, allows loading through
// session.shouldLoadAOA, calls LoadAd and steps frames so the answer lands, then fakes leaving and
// returning with Away. Results are read from the counts the scripted network keeps and from the
// manager's flags. The other tests call static helpers or Instance() directly and need no
// controller.
class AppOpenTest : public AdFixture {
protected:
    // Sets the threshold to 30 seconds, so that Away(10) falls short of it and Away(40) passes. A
    // test that expects a return to show an ad calls this before Away.
    AppOpenAdLauncher& Launcher() {
        AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance();
        EXPECT_NE(launcher, nullptr);
        launcher->minAwaySeconds = 30;
        return *launcher;
    }
    // The virtual clock runs between the two raises, so a long absence costs no real waiting. The
    // two frames after the return let a show and its callbacks land.
    void Away(double seconds) {
        session.applicationPause.Raise(true);
        Run(seconds);
        session.applicationPause.Raise(false);
        Step(2);
    }
};

TEST_F(AppOpenTest, NothingLoadsUntilTheUserPicksAMode) {
    Start();
    Launcher();
    AppOpenAdManager::Instance().LoadAd();
    Away(40);
    EXPECT_EQ(net->loads(AdFormat::AppOpen), 0);
    EXPECT_EQ(net->shows(AdFormat::AppOpen), 0);
}

TEST_F(AppOpenTest, ShownOnAReturnAfterTheConfiguredTimeAwayButNotAfterAnAd) {
    AdController& ads = Start();
    Launcher();
    session.shouldLoadAOA = true;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    manager.LoadAd();
    Step(2);
    ASSERT_TRUE(manager.IsAdAvailable());

    Away(10);  // a glance at another window
    EXPECT_EQ(net->shows(AdFormat::AppOpen), 0);

    // The interstitial makes the next return not count, and only that one: the first Away(40)
    // shows nothing and leaves ResumeFromAds false, the second Away(40) shows the ad.
    ads.ShowAd(AdController::AdType::INTERSTITIAL);  // its close brings the window back
    Step(2);
    Away(40);
    EXPECT_EQ(net->shows(AdFormat::AppOpen), 0) << "the return from an ad is no return";
    EXPECT_FALSE(manager.ResumeFromAds);

    // Queued before the show, so the ad stays up while isShowingAd is checked; the test then
    // closes it itself by pushing Hidden.
    net->showScripts.push_back(platform::ScriptedAdNetwork::ShowScript::Silent);
    Away(40);
    EXPECT_EQ(net->shows(AdFormat::AppOpen), 1);
    EXPECT_TRUE(manager.isShowingAd);
    Push(Kind::Hidden, AdFormat::AppOpen, manager.ID_TIER_1);
    Step(2);
    EXPECT_FALSE(manager.isShowingAd);
    EXPECT_TRUE(manager.IsAdAvailable()) << "a new one was loaded after the close";
}

TEST_F(AppOpenTest, AnAdOlderThanFourHoursCountsAsMissing) {
    Start();
    session.shouldLoadAOA = true;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    manager.LoadAd();
    Step(2);
    ASSERT_TRUE(manager.IsAdAvailable());
    // Moves the clock directly, since stepping four hours at 60 frames a second would take 864,000
    // frames.
    engine.time().unscaledTime += AppOpenAdManager::kAdLifeSeconds;
    EXPECT_FALSE(manager.IsAdAvailable());
}

TEST_F(AppOpenTest, AllThreeTiersFailingStopsUntilTheNextLoad) {
    // Start sets net before it calls this, and the network starts after it, so the three refusals
    // are in place for the first app-open load.
    Start([this](AdController&) {
        net->loadAnswers(AdFormat::AppOpen)
            .assign(3, platform::ScriptedAdNetwork::LoadAnswer::NoFill);
    });
    session.shouldLoadAOA = true;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    manager.LoadAd();
    Step(6);
    EXPECT_EQ(net->loads(AdFormat::AppOpen), 3);
    EXPECT_EQ(manager.tierIndex, 1);
    Run(100);
    EXPECT_EQ(net->loads(AdFormat::AppOpen), 3) << "no retry on its own";
    EXPECT_FALSE(manager.hasAd());
}

TEST_F(AdFixture, TheRatingGateClosesForGoodOnceRated) {
    testing_support::TempDir dir;
    {
        // A real file, because the in-memory store could not show that the rating survives a
        // reopen. Prefs holds a plain pointer, so it is detached before the block ends and
        // destroys the store.
        auto file = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(file.get());
        EXPECT_TRUE(AdConstants::shouldDisplayRateMenu()) << "a fresh install may be asked";
        AdConstants::userHasRatedApp();
        EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
        engine::Prefs::Use(nullptr);
    }
    auto reopened = engine::KeyValueStore::Open(dir / "save.db");
    engine::Prefs::Use(reopened.get());
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu()) << "not even after a restart";
    engine::Prefs::Use(store.get());
}

TEST_F(AdFixture, SwitchboardHelpers) {
    // The first app-open rule: a divisor of 0 holds only while the count is 0.
    EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());
    AdConstants::CountGameSession();
    EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());
    AdConstants::Get().firstAppOpenSession = -1;
    EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());
    AdConstants::Get().firstAppOpenSession = 2;
    AdConstants::CountGameSession();
    EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());

    // The master switch is asked before the network.
    int asked = 0;
    // Counts its calls, so asked staying 0 proves that the switch alone decided the first answer.
    AdConstants::Get().networkReachable = [&asked] {
        ++asked;
        return true;
    };
    EXPECT_FALSE(AdConstants::GetInternetStatus());
    EXPECT_EQ(asked, 0);
    AdConstants::Get().isInternetAvaialble = true;
    EXPECT_TRUE(AdConstants::GetInternetStatus());

    EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("com.example.any"));
    AdConstants::Get().installedPackages = [] {
        return std::vector<std::string>{"org.one", "org.two"};
    };
    EXPECT_TRUE(AdConstants::checkPackageAppIsPresent("org.two"));
    EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("org.three"));

    EXPECT_EQ(AdConstants::Colorize("ok", "Green", true), "<color=Green><b>ok</b></color>");
    EXPECT_EQ(AdConstants::Colorize("no", "Red", false), "<color=Red>no</color>");
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
}

namespace {
class Probe : public Singleton<Probe> {};
class Holder : public GenericSingletonClass<Holder> {};
}  // namespace

TEST_F(AdFixture, SingleInstanceBases) {
    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Probe::Instance(), made);
    // The frame lets the destruction take effect before Instance() is asked again.
    engine::Destroy(made->gameObject());
    Step();
    engine::LogCapture log;
    EXPECT_EQ(Probe::Instance(), nullptr) << "not brought back once destroyed";
    EXPECT_TRUE(log.Contains("already destroyed on application quit"));

    Holder* holder = Holder::Instance();
    ASSERT_NE(holder, nullptr);
    engine.CreateObject("Second").AddComponent<Holder>();
    Step();
    EXPECT_EQ(Holder::Instance(), holder);
    EXPECT_EQ(engine.FindObjectsOfType<Holder>().size(), 1u) << "the second copy removed itself";
}
