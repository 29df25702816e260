/*
 * Checks how the stadium screen turns a tap into a saved stadium, an ad and the next screen. Open
 * brings the screen up in a given game mode, and the tests then tap a stadium or NoThanksBtn and
 * read the saved choice and session.currentState. The saved stadium outlives the screen, so one
 * test can open it several times and follow the choice from visit to visit. Whether StartAds was
 * called first decides if a stadium has to be paid for with an ad.
 */
#include <memory>

#include "engine/ui/Text.h"
#include "game/menus/StadiumSelectionListner.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class StadiumMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The screens that the choice leads on to here: a single match goes to LoadingMenu, versus
        // to VSModeMenu and the knockout to KnockoutMenu.
        StandIns({MenuState::LoadingMenu, MenuState::VSModeMenu, MenuState::KnockoutMenu});
    }
    // On the way to a match in the given mode: the stadium screen is up.
    StadiumSelectionListner* Open(GameMode mode = GameMode::Match) {
        // A test may call Open repeatedly; the menus are started the first time only, and later
        // calls reuse them with the session and the saves as they stand.
        if (!MenuManager::instance()) {
            OpenMenus();
        }
        session.gameMode = mode;
        Menus().CleanMenus();
        MenuManager::LoadMenu(MenuState::StadiumMenu);
        Step();
        // The pointer belongs to the screen now open. The next Open cleans that screen away, so
        // callers must take the new result and drop the old one.
        engine::GameObject* screen = Menus().currentScreen.Get();
        EXPECT_EQ(session.currentState, MenuState::StadiumMenu);
        return screen != nullptr ? screen->GetComponent<StadiumSelectionListner>() : nullptr;
    }
    // The label must exist, as the result of Find is used unchecked; i has to be the number of a
    // stadium on the screen.
    static std::string Price(const StadiumSelectionListner& menu, int i) {
        return ScreenLayout::Find<engine::Text>(
                   menu.screen, "Stadiums/StadiumBtn_" + std::to_string(i) + "/Price/Label")
            ->text;
    }
    static constexpr double kPaced = 40;  // one rewarded ad played and the next allowed
};

// Paid for with an ad, kept for the next matches and offered again free; no thanks forgets it.
TEST_F(StadiumMenuTest, AStadiumPaidWithAnAdIsKeptUntilTheOfferIsDeclined) {
    StartAds();
    StadiumSelectionListner* menu = Open();
    ASSERT_NE(menu, nullptr);
    // -1 is the saved value for no stadium chosen, which is also what declining the offer puts
    // back.
    EXPECT_EQ(GameConstants::GetSelectedStadium(), -1);
    EXPECT_EQ(Price(*menu, 2), "WATCH AD");

    ASSERT_TRUE(Tap(menu->screen, "Stadiums/StadiumBtn_2"));
    EXPECT_FALSE(ButtonAt(menu->screen, "Stadiums/StadiumBtn_0")->interactable())
        << "no second ad while one is asked for";
    // The stadium is paid for by the ad, so the test runs through the whole of it before it reads
    // the choice.
    Run(kPaced);
    EXPECT_EQ(GameConstants::GetSelectedStadium(), 2);
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);

    // The next visit: the kept one plays at once, without an ad, and stays kept.
    menu = Open(GameMode::VSMode);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Price(*menu, 2), "YOURS: PLAY");
    EXPECT_TRUE(ScreenLayout::Find(menu->screen, "Stadiums/StadiumBtn_2/Tick")->activeSelf());
    // One Step is enough here, where the first visit needed kPaced: the kept stadium waits for no
    // ad.
    ASSERT_TRUE(Tap(menu->screen, "Stadiums/StadiumBtn_2"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::VSModeMenu) << "on to the mode's own screen";
    EXPECT_EQ(GameConstants::GetSelectedStadium(), 2);

    menu = Open(GameMode::Knockout);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Tap(menu->screen, "NoThanksBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::KnockoutMenu);
    EXPECT_EQ(GameConstants::GetSelectedStadium(), -1) << "declined: a stadium drawn at random";
}

// No thanks asks for an interstitial, but spares a versus player who cannot pay a stake and
// a challenger at the very first challenge.
TEST_F(StadiumMenuTest, NoThanksShowsAnInterstitialButSparesTheShortAndTheFirstChallenge) {
    platform::ScriptedAdNetwork& net = StartAds();
    struct Case {
        const char* what;
        GameMode mode;
        int coins, challenge;
        bool interstitial;
    };
    // The rows at 200 and 199 coins stand on either side of the stake, so only the second is
    // spared. Having 0 coins spares nobody outside versus: the single match, the later challenge
    // and the knockout still get the ad.
    const Case cases[] = {
        {"a single match", GameMode::Match, 0, 0, true},
        {"versus with a stake", GameMode::VSMode, 200, 0, true},
        {"versus short of a stake", GameMode::VSMode, 199, 0, false},
        {"the first challenge", GameMode::Challenges, 0, 0, false},
        {"a later challenge", GameMode::Challenges, 0, 1, true},
        {"the knockout", GameMode::Knockout, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Coins and challenge number are set before the screen opens, so that both the screen and
        // the tap see the row's values.
        GameConstants::SetCoins(c.coins);
        GameConstants::SetChallengeNo(c.challenge);
        Run(3);  // past the ads' pacing
        StadiumSelectionListner* menu = Open(c.mode);
        ASSERT_NE(menu, nullptr);
        // Read after Open and just before the tap, so that only an ad caused by No thanks is
        // counted.
        const int before = net.shows(platform::AdFormat::Interstitial);
        ASSERT_TRUE(Tap(menu->screen, "NoThanksBtn"));
        Step();
        EXPECT_EQ(net.shows(platform::AdFormat::Interstitial) - before, c.interstitial ? 1 : 0);
        EXPECT_EQ(GameConstants::GetSelectedStadium(), -1);
    }
}

// StartAds is left out on purpose. The choice is then saved and the screen left within a single
// Step, with no price to pay.
TEST_F(StadiumMenuTest, WithoutAnAdFrameworkATapChoosesAtOnce) {
    StadiumSelectionListner* menu = Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Tap(menu->screen, "Stadiums/StadiumBtn_1"));
    Step();
    EXPECT_EQ(GameConstants::GetSelectedStadium(), 1);
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);
}

// Starts one screen earlier than Open does, to check the link between the two: Play on the team
// screen must lead to the stadiums when the mode is Challenges.
TEST_F(StadiumMenuTest, TeamSelectionGoesOnThroughTheStadiumChoice) {
    OpenMenus();
    session.gameMode = GameMode::Challenges;
    Menus().CleanMenus();
    MenuManager::LoadMenu(MenuState::TeamSelectionMenu);
    Step();
    ASSERT_TRUE(Tap(Menus().currentScreen, "TeamSelectionMenu/Grid/FlagBtn_3"));
    ASSERT_TRUE(Tap(Menus().currentScreen, "TeamSelectionMenu/PlayBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::StadiumMenu);
}

}  // namespace
