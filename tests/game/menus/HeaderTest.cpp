// The header bar over the menu screens: what it shows in each state, where back leads, the coin
// figure counting to a new balance, and the coin display the rewards fly to.

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/presentation/ButtonFocus.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Every state a screen, so that the header's own rules are all that is tested.
constexpr MenuState kAll[] = {
    MenuState::LoadingMenu,       MenuState::VSModeMenu,    MenuState::SettingsMenu,
    MenuState::ShopMenu,          MenuState::PauseMenu,     MenuState::MatchEndMenu,
    MenuState::LoseSummaryMenu,   MenuState::VSModeSummary, MenuState::PlayerProfileMenu,
    MenuState::CustomizationMenu, MenuState::PowerShopMenu, MenuState::TeamSelectionMenu,
    MenuState::KOAlertMsg,        MenuState::KnockoutMenu,  MenuState::VSModePauseMenu,
    MenuState::FreeTryCardMenu,   MenuState::StadiumMenu};

class HeaderTest : public MenuFixture {
protected:
    void AllScreens() {
        StandIns({});
        for (const MenuState s : kAll) {
            engine::Resources::Register(MenuManager::ScreenPath(s), [](GameObject&) {});
        }
    }
    void TearDown() override {
        for (const MenuState s : kAll) {
            engine::Resources::Unregister(MenuManager::ScreenPath(s));
        }
        MenuFixture::TearDown();
    }
    // "back coins plus" for what is shown, "-" in place of each hidden one.
    std::string Looks() {
        HeaderListner& h = *Header();
        return std::string(Shown(h.backBtn) ? "back" : "-") +
               (Shown(h.coinBase) ? " coins" : " -") + (Shown(h.coinPlus) ? " plus" : " -");
    }
    // One key press, a frame long, as the window gives it.
    void Key(const char* key) {
        engine::Input::SetKey(key, true);
        Step();
        engine::Input::NewFrame();
        engine::Input::SetKey(key, false);
    }
    std::string CoinFigure() { return Header()->coins ? Header()->coins->text : "?"; }
};

TEST_F(HeaderTest, EachStateShowsItsButtons) {
    struct Case {
        MenuState state;
        const char* looks;
    };
    using S = MenuState;
    const Case cases[] = {
        // The plus belongs to the coin display: where the coins are hidden, so is it.
        {S::MainMenu, "- coins plus"},
        {S::LoadingMenu, "- - -"},
        {S::VSModeMenu, "back coins -"},
        {S::StadiumMenu, "back coins -"},
        {S::SettingsMenu, "back coins plus"},
        {S::CustomizationMenu, "back coins plus"},
        {S::ShopMenu, "back coins -"},
        {S::PauseMenu, "- - -"},
        {S::KnockoutMenu, "- - -"},
        {S::VSModePauseMenu, "- - -"},
        {S::FreeTryCardMenu, "- - -"},
        {S::MatchEndMenu, "- coins -"},
        {S::VSModeSummary, "- coins -"},
        {S::LoseSummaryMenu, "- coins plus"},
        {S::KOAlertMsg, "- coins plus"},
        {S::PlayerProfileMenu, "back - -"},
        {S::TeamSelectionMenu, "back coins -"},
        {S::GamePlay, "- - -"},
    };
    AllScreens();
    OpenMenus();
    for (const Case& c : cases) {
        MenuManager::LoadMenu(c.state);
        EXPECT_EQ(Looks(), c.looks) << MenuStateName(c.state);
        HeaderListner& h = *Header();
        EXPECT_FALSE(Shown(h.settingBtn) || Shown(h.storeBtn) || Shown(h.pauseBtn))
            << "the menus never show these";
    }
}

TEST_F(HeaderTest, ThePowerShopShowsBackUnlessItIsTheChallengesWayInAndPlusAfterItsTutorial) {
    struct Case {
        GameMode mode;
        bool challengesDone;
        bool tutorialDone;
        const char* looks;
    };
    const Case cases[] = {
        {GameMode::Match, false, false, "back coins -"},
        {GameMode::Match, false, true, "back coins plus"},
        {GameMode::Challenges, false, true, "- coins plus"},
        {GameMode::Challenges, true, false, "back coins -"},
    };
    AllScreens();
    OpenMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(GameModeName(c.mode));
        FreshSave();
        if (c.challengesDone) {
            GameConstants::ChallengesCompleted();
        }
        if (c.tutorialDone) {
            GameConstants::PowerShopTutrialCompleted();
        }
        session.gameMode = c.mode;
        MenuManager::LoadMenu(MenuState::PowerShopMenu);
        EXPECT_EQ(Looks(), c.looks);
    }
}

TEST_F(HeaderTest, BackReturnsToTheMainMenuOrToWhereTheStoreWasOpenedFrom) {
    struct Case {
        const char* what;
        MenuState openedFrom;  // the screen up when the header's store button was pressed
        bool viaStore;
        bool fromAlert;
        MenuState afterBack;
    };
    const Case cases[] = {
        {"settings, back", MenuState::SettingsMenu, false, false, MenuState::MainMenu},
        {"store from settings", MenuState::SettingsMenu, true, false, MenuState::SettingsMenu},
        {"store from the main menu", MenuState::MainMenu, true, false, MenuState::MainMenu},
        {"store from an alert", MenuState::VSModeMenu, false, true, MenuState::VSModeMenu},
    };
    AllScreens();
    OpenMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus().CleanMenus();
        MenuManager::LoadMenu(c.openedFrom);
        Step();
        HeaderListner& h = *Header();
        if (c.viaStore) {
            ASSERT_TRUE(Tap(h.screen, "CoinBase/CoinPlus"));
        } else if (c.fromAlert) {
            session.fromAlertMsg = true;
            MenuManager::LoadMenu(MenuState::ShopMenu);
        }
        Step();
        ASSERT_TRUE(Tap(h.screen, "BackBtn"));
        Step();
        EXPECT_EQ(session.currentState, c.afterBack);
        EXPECT_FALSE(h.notFromMainMenu || session.fromAlertMsg) << "both cleared on the way back";
        ASSERT_TRUE(Menus().currentScreen);
        EXPECT_EQ(Menus().currentScreen->name(), MenuStateName(c.afterBack))
            << "the screen it left is gone, the one it came back to is up";
    }
}

TEST_F(HeaderTest, BackOnAScreenOpenedFromAMatchLeavesTheMatch) {
    AllScreens();
    OpenMenus();
    engine.scenes().LoadScene("Match");
    Step();
    MenuManager::LoadMenu(MenuState::GamePlay);
    MenuManager::LoadMenu(MenuState::ShopMenu);
    Step();
    engine::Time::SetTimeScale(0);
    ASSERT_NE(Header(), nullptr) << "the match's scene gets a header of its own";
    ASSERT_TRUE(Tap(Header()->screen, "BackBtn"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Run(0.05);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menus");
}

TEST_F(HeaderTest, ABackButtonPressedTwiceInOneFrameLoadsOneScreen) {
    AllScreens();
    OpenMenus();
    MenuManager::LoadMenu(MenuState::SettingsMenu);
    Step();
    const int before = session.menuRequests;
    engine::Button* back = ButtonAt(Header()->screen, "BackBtn");
    ASSERT_NE(back, nullptr);
    back->onClick.Raise();
    back->onClick.Raise();
    Step();
    EXPECT_EQ(session.menuRequests, before + 1);
    ASSERT_TRUE(Menus().currentScreen) << "the second press did not close the main menu";
    EXPECT_EQ(Menus().currentScreen->name(), "MainMenu");
}

TEST_F(HeaderTest, PauseOpensOneScreenAndStopsTheGameExceptInVersus) {
    struct Case {
        GameMode mode;
        MenuState screen;
        float timeScale;
    };
    const Case cases[] = {{GameMode::Match, MenuState::PauseMenu, 0},
                          {GameMode::VSMode, MenuState::VSModePauseMenu, 1}};
    AllScreens();
    OpenMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(GameModeName(c.mode));
        engine::Time::SetTimeScale(1);
        session.gameMode = c.mode;
        MenuManager::LoadMenu(MenuState::GamePlay);
        Header()->OnClick_PauseBtn();
        const int after = session.menuRequests;
        Header()->OnClick_PauseBtn();
        EXPECT_EQ(session.currentState, c.screen);
        EXPECT_EQ(session.menuRequests, after) << "a second press does nothing";
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    }
    // Without a pause screen in the build the game does not stop behind nothing.
    StandIns({});
    engine::Resources::Unregister(MenuManager::ScreenPath(MenuState::PauseMenu));
    session.gameMode = GameMode::Match;
    engine::Time::SetTimeScale(1);
    MenuManager::LoadMenu(MenuState::GamePlay);
    Header()->OnClick_PauseBtn();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HeaderTest, AStoreNotInTheBuildSaysComingSoonAndTheScreenStays) {
    engine::Resources::Unregister(MenuManager::ScreenPath(MenuState::ShopMenu));
    OpenMenus();
    const Ref<GameObject> main = Menus().currentScreen;
    ASSERT_TRUE(Tap(Header()->screen, "CoinBase/CoinPlus"));
    Step();
    EXPECT_TRUE(Shown(Header()->comingSoonPopup));
    EXPECT_TRUE(main);
    EXPECT_FALSE(Header()->notFromMainMenu);
    Run(1.01);
    EXPECT_FALSE(Shown(Header()->comingSoonPopup));

    // With the coin shop in the build, plus opens it.
    MenuScreens::Register();
    ASSERT_TRUE(Tap(Header()->screen, "CoinBase/CoinPlus"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::ShopMenu);
}

TEST_F(HeaderTest, TheCoinFigureCountsToEachNewBalanceOnRealTime) {
    struct Case {
        int from, to;
    };
    const Case cases[] = {{100, 600}, {600, 50}, {50, 50}, {50, 1000000}};
    GameConstants::SetCoins(cases[0].from);
    OpenMenus();
    engine::Time::SetTimeScale(0);  // a paused result screen pays too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_EQ(CoinFigure(), std::to_string(c.from));
        GameConstants::SetCoins(c.to);
        Run(HeaderListner::kCountSeconds / 2);
        const int halfway = std::stoi(CoinFigure());
        if (c.from != c.to) {
            EXPECT_GT(halfway, std::min(c.from, c.to));
            EXPECT_LT(halfway, std::max(c.from, c.to));
        }
        Run(HeaderListner::kCountSeconds / 2 + 0.02);
        EXPECT_EQ(CoinFigure(), std::to_string(c.to)) << "it ends on the balance exactly";
    }
    // A change during a count counts on from where the figure stands to the newest balance.
    GameConstants::AddCoinsInTotal(1000);
    Run(0.1);
    GameConstants::AddCoinsInTotal(-500);
    Run(HeaderListner::kCountSeconds + 0.02);
    EXPECT_EQ(CoinFigure(), std::to_string(1000000 + 500));
}

TEST_F(HeaderTest, CoinRewardsFlyToTheHeaderWhileItIsThere) {
    OpenMenus();
    ASSERT_NE(Header(), nullptr);
    ASSERT_TRUE(Header()->coinBase);
    EXPECT_EQ(session.coinDisplay.Get(), &Header()->coinBase->transform());
    EXPECT_EQ(HeaderListner::CoinDisplayPos().Get(), session.coinDisplay.Get());
    engine.scenes().LoadScene("Match");
    Step();
    EXPECT_FALSE(Menus().header) << "the header goes with its scene";
    EXPECT_FALSE(session.coinDisplay);
}

TEST_F(HeaderTest, KeysMoveThroughTheScreenAndTheHeaderEnterPressesEscGoesBack) {
    StandIns({MenuState::LoadingMenu, MenuState::SettingsMenu});
    OpenMenus();
    Key("down");
    ASSERT_TRUE(Header()->focus && Header()->focus->focused);
    EXPECT_EQ(Header()->focus->focused->gameObject().name(), "PlayBtn");
    Key("escape");
    EXPECT_EQ(session.currentState, MenuState::MainMenu) << "no back on the main menu";
    Key("return");
    EXPECT_EQ(session.currentState, MenuState::PowerShopMenu) << "Play leads through the shop";

    MenuManager::LoadMenu(MenuState::SettingsMenu);
    Step();
    Key("escape");
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
    // The header's buttons are in reach of the keys as well.
    Key("up");  // the ring back on the first button
    Key("up");
    EXPECT_EQ(Header()->focus->focused->gameObject().name(), "CoinPlus");
}

}  // namespace

namespace {

// The header asks for the banner on every screen but those of the challenges: a banner up on
// the main menu goes when the challenges are chosen there, and a header made in the
// challenges (their result screens in the match) asks for none.
TEST_F(HeaderTest, NoBannerInTheChallenges) {
    platform::ScriptedAdNetwork& net = StartAds();
    StandIns({MenuState::LoadingMenu, MenuState::StadiumMenu});
    OpenMenus();
    const auto shows = [&] { return net.bannerShows(platform::AdFormat::Banner); };
    const auto hides = [&] { return net.bannerHides(platform::AdFormat::Banner); };
    const int shownOnMenu = shows();
    ASSERT_GE(shownOnMenu, 1) << "the main menu has its banner";

    // No team yet: the challenges open team selection first.
    ASSERT_TRUE(Tap(Menus().currentScreen, "MainMenu/Modes/ChallengesBtn"));
    Step();
    ASSERT_EQ(session.currentState, MenuState::TeamSelectionMenu);
    EXPECT_GT(hides(), 0);
    EXPECT_EQ(shows(), shownOnMenu);

    // A header made afresh in the challenges, as over their result screens.
    engine.Destroy(*Menus().header);
    Step();
    MenuManager::LoadMenu(MenuState::StadiumMenu);
    Step();
    ASSERT_NE(Header(), nullptr);
    EXPECT_EQ(shows(), shownOnMenu);

    // Any other mode's header asks for it again.
    session.gameMode = GameMode::Match;
    engine.Destroy(*Menus().header);
    Step();
    MenuManager::LoadMenu(MenuState::StadiumMenu);
    Step();
    EXPECT_EQ(shows(), shownOnMenu + 1);
}

}  // namespace

namespace {

// The replay of a match won opens the power shop over its result, in the match's scene: the
// header shows back and the coins there, and back leaves the match for the menus.
TEST_F(HeaderTest, APowerShopOverAMatchResultHasBackAndCoinsAndBackLeavesTheMatch) {
    GameConstants::PowerShopTutrialCompleted();
    AllScreens();
    OpenMenus();
    engine.scenes().LoadScene("Match");
    Step();
    MenuManager::LoadMenu(MenuState::MatchEndMenu);
    Step();
    MenuManager::LoadMenu(MenuState::PowerShopMenu);
    Step();
    ASSERT_NE(Header(), nullptr);
    EXPECT_EQ(Looks(), "back coins plus");
    ASSERT_TRUE(Tap(Header()->screen, "BackBtn"));
    Run(0.1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menus");
}

}  // namespace
