// The house creatives as the game draws them: a rewarded one counts down on real time before
// its reward, a close reports once, and the toasts live their 1.5 s one at a time.

#include <vector>

#include "engine/ui/Button.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/ScreenLayout.h"
#include "tests/game/presentation/WidgetFixture.h"

using Kind = platform::AdCallback::Kind;

class HouseAdScreensTest : public WidgetFixture {
protected:
    // Runs one frame before looking the creative up by type, so a test should have only one up at
    // a time. The pointer is plain and must not be used once the creative is destroyed.
    HouseAdCreative* Present(platform::AdFormat format, float seconds) {
        const platform::HouseAdConfig house = platform::HouseAdConfig::Defaults();
        EXPECT_TRUE(screens.PresentFullScreen(house.creatives[0], format, seconds,
                                              [this](Kind k) { reports.push_back(k); }));
        engine.Step(kFrame);
        return engine.FindObjectOfType<HouseAdCreative>();
    }
    // False means the button is missing or the tap did not reach it, which lets a test show that a
    // second close does nothing.
    bool TapClose(HouseAdCreative& ad) {
        engine::Button* close =
            ScreenLayout::Find<engine::Button>(ad.screen, "Card/AdCloseBtn").Get();
        return close != nullptr && ui->Tap(*close);
    }
    HouseAdScreens screens;
    // Filled in the order the callbacks arrive and never emptied by Present, so a test that
    // presents twice clears it in between.
    std::vector<Kind> reports;
};

TEST_F(HouseAdScreensTest, ARewardedCreativePaysAfterItsCountdownEvenInAPausedGame) {
    engine::Time::SetTimeScale(0);
    HouseAdCreative* ad = Present(platform::AdFormat::Rewarded, 5);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ScreenLayout::Find<engine::Text>(ad->screen, "Card/Title")->text, "KNOCKOUT CUP");
    // About 0.1 s is left of the five, and the countdown rounds up, so it reads 1 and not 0.
    Run(4.9);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ad->countdown->text, "Reward in 1 s");
    Run(0.2);
    EXPECT_EQ(reports, (std::vector<Kind>{Kind::RewardReceived}));
    EXPECT_EQ(ad->countdown->text, "Reward earned!");
    ASSERT_TRUE(TapClose(*ad));
    // No frame has run since the first tap, so the close must take effect at once for this one to
    // fail.
    ASSERT_FALSE(TapClose(*ad)) << "gone after the first close";
    engine.Step(kFrame);
    EXPECT_EQ(reports, (std::vector<Kind>{Kind::RewardReceived, Kind::Hidden}));
    EXPECT_EQ(engine.FindObjectOfType<HouseAdCreative>(), nullptr);
    engine::Time::SetTimeScale(1);
}

TEST_F(HouseAdScreensTest, ClosedEarlyOrTakenAwayItReportsOneCloseAndNoReward) {
    HouseAdCreative* ad = Present(platform::AdFormat::Rewarded, 5);
    Run(2);
    ASSERT_TRUE(TapClose(*ad));
    // Runs to seven seconds, past the point where the reward was due, to show that closing ended
    // the countdown.
    Run(5);
    EXPECT_EQ(reports, (std::vector<Kind>{Kind::Hidden}));

    reports.clear();
    ad = Present(platform::AdFormat::Interstitial, 0);
    EXPECT_TRUE(ad->countdown->text.empty());
    // No button is tapped here: destroying the object must itself report Hidden, so the caller
    // still hears of the end.
    engine::Destroy(ad->gameObject());  // the run ends under it
    engine.Step(kFrame);
    EXPECT_EQ(reports, (std::vector<Kind>{Kind::Hidden}));
}

TEST_F(HouseAdScreensTest, OneToastAtATimeForItsLife) {
    PluginCallbacksManager& toasts = PluginCallbacksManager::Create();
    PluginCallbacksManager::Toast("No Video Ad Available");
    const engine::Ref<engine::GameObject> first = toasts.toastShown();
    ASSERT_TRUE(first);
    // A request made while a toast is up leaves the same object and the same text in place.
    PluginCallbacksManager::Toast("Something else");
    EXPECT_EQ(toasts.toastShown(), first);
    EXPECT_EQ(ScreenLayout::Find<engine::Text>(first, "Box/Label")->text, "No Video Ad Available");
    // The two runs stop 0.05 s before and 0.05 s after the end of the toast's life, which pins its
    // length from both sides.
    Run(PluginCallbacksManager::kToastSeconds - 0.05);
    EXPECT_TRUE(first);
    Run(0.1);
    EXPECT_FALSE(first);
    PluginCallbacksManager::Toast("again");
    // Once the first toast has expired, a new one is accepted again.
    EXPECT_TRUE(toasts.toastShown());
    // A second manager removes itself.
    engine.CreateObject("Second").AddComponent<PluginCallbacksManager>();
    engine.Step(kFrame);
    EXPECT_EQ(engine.FindObjectsOfType<PluginCallbacksManager>().size(), 1u);
}
