// The events the screens send, as the collector receives them: each screen opened and worked
// through the same taps a person makes, with a recording analytics back end, and the events of
// each step compared with the names and parameters the reports are built on.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/PowerShopMenu.h"
#include "game/menus/SettingListner.h"
#include "game/menus/TeamSelectionListner.h"
#include "game/modes/KnockoutModeListner.h"
#include "game/modes/MatchEndListner.h"
#include "game/modes/ResultScreens.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/game/ads/RecordingAnalytics.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using Lines = std::vector<std::string>;

class ScreenAnalyticsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        StandIns({MenuState::LoadingMenu});
        GameAnalytics::UseSdk(sdk);
        engine::GameObject& analytics = engine.CreateObject("GameAnalytics");
        analytics.AddComponent<GameAnalytics>();
        GameConstants::PowerShopTutrialCompleted();
        OpenMenus();
    }
    void TearDown() override {
        if (ads_) {
            engine.Destroy(*ads_);
            Step();
        }
        GameAnalytics::UseSdk(nullptr);
        MenuFixture::TearDown();
    }
    // A controller on the scripted network, which plays every rewarded ad to its reward.
    void StartAds() {
        engine::GameObject& holder = engine.CreateObject("AdController");
        AdController& ads = holder.AddComponent<AdController>(true);
        ads.SetNetwork(std::make_unique<platform::ScriptedAdNetwork>());
        ads.StartAdController();
        for (int i = 0; i < 3; ++i) {
            Step();
        }
        Run(1.1);
        ads_ = holder;
    }
    // The screen of state opened over the menus alone; the events it sent on its way up.
    engine::Ref<engine::GameObject> Open(MenuState state) {
        Menus().CleanMenus();
        Step();
        sdk->events.clear();
        EXPECT_TRUE(MenuManager::LoadMenu(state));
        Step();
        return Menus().currentScreen;
    }
    // The screen's own built tree (what its buttons are found under).
    template <class Listener>
    engine::Ref<engine::GameObject> Tree() {
        Listener* l = engine.FindObjectOfType<Listener>();
        EXPECT_NE(l, nullptr);
        return l != nullptr ? l->screen : engine::Ref<engine::GameObject>();
    }
    // The events since the last look.
    Lines Sent() {
        Lines lines = sdk->Lines();
        sdk->events.clear();
        return lines;
    }

    std::shared_ptr<RecordingAnalytics> sdk = std::make_shared<RecordingAnalytics>();
    engine::Ref<engine::GameObject> ads_;
    static constexpr double kPaced = 40;  // one rewarded ad run and the next allowed
};

TEST_F(ScreenAnalyticsTest, EachScreenReportsItselfWhenItOpens) {
    struct Case {
        MenuState state;
        GameMode mode;
        Lines sent;
    };
    const Case cases[] = {
        {MenuState::MainMenu, GameMode::Match, {"menu_flow state=main_menu"}},
        {MenuState::SettingsMenu, GameMode::Match, {"menu_flow state=settings_menu"}},
        {MenuState::ShopMenu,
         GameMode::Match,
         {"menu_flow state=settings_menu", "shop_menu state=shown"}},
        {MenuState::PlayerProfileMenu, GameMode::Match, {"menu_flow state=player_profile_menu"}},
        // The team screen is counted with the profile menu.
        {MenuState::TeamSelectionMenu, GameMode::Match, {"menu_flow state=player_profile_menu"}},
        {MenuState::PowerShopMenu, GameMode::Match, {"menu_flow state=power_shop_menu"}},
        {MenuState::PauseMenu, GameMode::Match, {"menu_flow state=pause_menu"}},
        {MenuState::KOAlertMsg, GameMode::Knockout, {"menu_flow state=ko_alert_menu"}},
        {MenuState::KnockoutMenu, GameMode::Knockout, {"menu_flow state=ko_menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MenuManager::ScreenPath(c.state));
        session.gameMode = c.mode;
        Open(c.state);
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ScreenAnalyticsTest, TheKnockoutsEndAlertReportsTheTournament) {
    for (const bool trophy : {true, false}) {
        session.playerWinTrophy = trophy;
        sdk->events.clear();
        const engine::Ref<engine::GameObject> alert = engine::Instantiate(KOFinalAlert::kTemplate);
        ASSERT_TRUE(alert);
        Step();
        EXPECT_EQ(Sent(), (Lines{"menu_flow state=ko_summary_menu", "knockout_mode state=completed",
                                 trophy ? "knockout_mode state=win" : "knockout_mode state=lose"}));
        engine.Destroy(*alert);
        Step();
    }
}

TEST_F(ScreenAnalyticsTest, RestartsAndStartsOfTheKnockout) {
    session.gameMode = GameMode::Knockout;
    // The settings' team change clears the tournament.
    Open(MenuState::SettingsMenu);
    Sent();
    ASSERT_TRUE(Tap(Tree<SettingListner>(), "Panel/ChangeTeamBtn"));
    ASSERT_TRUE(Tap(Tree<SettingListner>(), "ResetAlert/OkBtn"));
    Step();
    EXPECT_EQ(Sent(),
              (Lines{"knockout_mode state=restarted", "menu_flow state=player_profile_menu"}));

    // The resume dialog's restart does too.
    Open(MenuState::KOAlertMsg);
    Sent();
    ASSERT_TRUE(Tap(Tree<KOAlertMsg>(), "Panel/RestartBtn"));
    Step();
    EXPECT_EQ(Sent(),
              (Lines{"knockout_mode state=restarted", "menu_flow state=player_profile_menu"}));

    // A team chosen, then the whole way to the bracket: the tournament starts once, however
    // many screens stand on that way.
    const auto started = [](const Lines& lines) {
        return std::count(lines.begin(), lines.end(), "knockout_mode state=started");
    };
    ASSERT_TRUE(Tap(Tree<TeamSelectionListner>(), "Grid/FlagBtn_3"));
    ASSERT_TRUE(Tap(Tree<TeamSelectionListner>(), "PlayBtn"));
    Step();
    Lines sent = Sent();
    ASSERT_EQ(session.currentState, MenuState::PowerShopMenu);
    ASSERT_TRUE(Tap(Tree<PowerShopMenu>(), "PlayBtn"));
    Step();
    Lines more = Sent();
    sent.insert(sent.end(), more.begin(), more.end());
    ASSERT_EQ(session.currentState, MenuState::StadiumMenu);
    ASSERT_TRUE(Tap(Menus().currentScreen, "StadiumMenu/NoThanksBtn"));
    Step();
    more = Sent();
    sent.insert(sent.end(), more.begin(), more.end());
    EXPECT_EQ(session.currentState, MenuState::KnockoutMenu);
    EXPECT_EQ(started(sent), 1) << ::testing::PrintToString(sent);

    // Without holders to fill the team screen opens the bracket itself, and says it once.
    GameConstants::SetMaxPowerCollection(0);
    Open(MenuState::TeamSelectionMenu);
    ASSERT_TRUE(Tap(Tree<TeamSelectionListner>(), "Grid/FlagBtn_3"));
    ASSERT_TRUE(Tap(Tree<TeamSelectionListner>(), "PlayBtn"));
    Step();
    sent = Sent();
    EXPECT_EQ(session.currentState, MenuState::KnockoutMenu);
    EXPECT_EQ(started(sent), 1) << ::testing::PrintToString(sent);
}

TEST_F(ScreenAnalyticsTest, ThePowerShopReportsWhatIsBoughtAndHowItWasPaid) {
    StartAds();
    Open(MenuState::PowerShopMenu);
    Sent();
    const engine::Ref<engine::GameObject> shop = Tree<PowerShopMenu>();
    ASSERT_TRUE(Tap(shop, "Grid/Card1"));  // the magnet, for coins
    Step();
    EXPECT_EQ(Sent(), (Lines{"powercard_shop coins=Magnet"}));
    ASSERT_TRUE(Tap(shop, "Grid/Card4"));  // time freeze, for an ad
    Run(kPaced);
    EXPECT_EQ(Sent(), (Lines{"powercard_shop ad=Time Freeze"}));
    // The third holder's lock takes two ads: the first pays toward it, the second opens it.
    ASSERT_TRUE(Tap(shop, "Holders/Slot1Lock"));
    Run(kPaced);
    EXPECT_EQ(Sent(), (Lines{"powercard_reward_slot state=clicked",
                             "powercard_reward_slot state=successfull"}));
    ASSERT_TRUE(Tap(shop, "Holders/Slot1Lock"));
    Run(kPaced);
    EXPECT_EQ(Sent(), (Lines{"powercard_reward_slot state=clicked"}));
    EXPECT_TRUE(GameConstants::GetSlot1Unlocked());
}

TEST_F(ScreenAnalyticsTest, TheResultScreensRestartsReportTheirMode) {
    ASSERT_TRUE(ResultScreens::Register());
    GameConstants::SetChallengeNo(3);
    struct Case {
        GameMode mode;
        Lines opened;
        Lines sent;  // after the restart button
    };
    const Case cases[] = {
        {GameMode::Knockout,
         {"menu_flow state=lose_summary_menu"},
         {"double_reward state=closed", "knockout_mode state=restarted"}},
        {GameMode::Challenges,
         {"level_analysis completed=4", "menu_flow state=lose_summary_menu"},
         {"double_reward state=closed", "level_analysis retry=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        session.gameMode = c.mode;
        session.isPlayerWon = false;
        Open(MenuState::LoseSummaryMenu);
        EXPECT_EQ(Sent(), c.opened);
        MatchEndListner* result = engine.FindObjectOfType<MatchEndListner>();
        ASSERT_NE(result, nullptr);
        result->OnClick_RestartChallenge();
        Step();
        EXPECT_EQ(Sent(), c.sent);
        session.replayKO = false;
    }
    ResultScreens::Unregister();
}

}  // namespace
