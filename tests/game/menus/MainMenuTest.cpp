// The main menu: where each mode button leads (and the order the modes unlock in), the lock and
// "COMING SOON" pop-ups, the run's once-only bookkeeping, presses that come twice in a frame.

#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/presentation/ButtonFocus.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Loads the main menu through MenuManager, presses its buttons and reads the outcome from the
// session, the save, the log and the pop-ups. Three things decide that outcome: what the save
// holds, which screens are registered, and whether the network is reachable. Tests that loop over
// cases keep one MenuManager and call Reopen for a new menu, after writing the case's save,
// because the picture, the level label and the pulse are checked as the menu comes up. A Step
// after a press lets the screens change before they are checked.
class MainMenuTest : public MenuFixture {
protected:
    // The main menu again, as the only screen.
    MainMenuListner& Reopen() {
        // The old menu is cleared away first, so that what Main finds after the Step is the newly
        // loaded one and not a menu set up from the previous case's save.
        Menus().CleanMenus();
        MenuManager::LoadMenu(MenuState::MainMenu);
        Step();
        MainMenuListner* menu = Main();
        if (menu == nullptr) {
            ADD_FAILURE() << "no main menu";
            std::abort();  // every later step would read it
        }
        return *menu;
    }
};

TEST_F(MainMenuTest, EachModeButtonLeadsAlongTheScreensOnTheWayToAMatchInUnlockOrder) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas given here must capture nothing.
        void (*save)();
        // The arrays behind these lists live as long as the `cases` array, because its own
        // initialisation binds them. A Case copied out of a temporary would be left with a
        // dangling list.
        std::initializer_list<MenuState> screens;
        const char* button;
        bool online;
        MenuState expected;  // MainMenu: the menu stays
        GameMode modeAfter;
        const char* popup;  // shown when the menu stays
    };
    const auto none = [] {};
    const auto completed = [] { GameConstants::ChallengesCompleted(); };
    // The challenges are completed here as well, so the same save serves Play with nothing to
    // carry and a versus mode that is unlocked.
    const auto noPowers = [] {
        GameConstants::ChallengesCompleted();
        GameConstants::SetMaxPowerCollection(0);
    };
    // The challenges are left unfinished: one versus win is enough by itself to open the knockout,
    // while completed challenges without a win still meet its lock.
    const auto oneWin = [] { GameConstants::SetVSWinCount(1); };
    const auto inKO = [] {
        GameConstants::SetVSWinCount(1);
        GameConstants::SetPlayerEnterKO(1);
    };
    const auto team = [] { GameConstants::SetPlayerSelectedTeam(3); };
    // Challenge 7 is what makes the difference to `team`: with the power shop registered in both
    // cases, this save goes to the shop and the other goes on to the stadium choice.
    const auto seventh = [] {
        GameConstants::SetPlayerSelectedTeam(3);
        GameConstants::SetChallengeNo(7);
    };
    // Without a team the way leads to team selection even at challenge 7 and with the power shop
    // registered, so the team is settled before the powers.
    const auto noTeamSeventh = [] { GameConstants::SetChallengeNo(7); };
    using S = MenuState;
    using M = GameMode;
    const Case cases[] = {
        {"play, powers to carry",
         none,
         {S::PowerShopMenu},
         "Modes/PlayBtn",
         true,
         S::PowerShopMenu,
         M::Match,
         nullptr},
        {"play, no power shop yet",
         none,
         {},
         "Modes/PlayBtn",
         true,
         S::LoadingMenu,
         M::Match,
         nullptr},
        {"play, no powers: the stadium choice",
         noPowers,
         {S::PowerShopMenu},
         "Modes/PlayBtn",
         true,
         S::StadiumMenu,
         M::Match,
         nullptr},
        {"versus before the challenges",
         none,
         {S::VSModeMenu},
         "Modes/VSModeBtn",
         true,
         S::MainMenu,
         M::Match,
         "Modes/VS_LockPopup"},
        {"versus",
         noPowers,
         {S::VSModeMenu},
         "Modes/VSModeBtn",
         true,
         S::VSModeMenu,
         M::VSMode,
         nullptr},
        {"versus, no versus screen yet",
         completed,
         {},
         "Modes/VSModeBtn",
         true,
         S::LoadingMenu,
         M::VSMode,
         nullptr},
        {"versus offline",
         completed,
         {S::VSModeMenu},
         "Modes/VSModeBtn",
         false,
         S::MainMenu,
         M::VSMode,
         "Alert"},
        {"knockout before a versus win",
         completed,
         {S::TeamSelectionMenu},
         "Modes/KnockoutBtn",
         true,
         S::MainMenu,
         M::Match,
         "Modes/KO_LockPopup"},
        {"knockout",
         oneWin,
         {S::TeamSelectionMenu},
         "Modes/KnockoutBtn",
         true,
         S::TeamSelectionMenu,
         M::Knockout,
         nullptr},
        {"knockout under way: the resume dialog",
         inKO,
         {S::TeamSelectionMenu},
         "Modes/KnockoutBtn",
         true,
         S::KOAlertMsg,
         M::Knockout,
         nullptr},
        {"challenge 7, no team",
         noTeamSeventh,
         {S::TeamSelectionMenu, S::PowerShopMenu},
         "Modes/ChallengesBtn",
         true,
         S::TeamSelectionMenu,
         M::Challenges,
         nullptr},
        {"challenges, no team chosen",
         none,
         {S::TeamSelectionMenu, S::PowerShopMenu},
         "Modes/ChallengesBtn",
         true,
         S::TeamSelectionMenu,
         M::Challenges,
         nullptr},
        {"challenge 7 carries powers",
         seventh,
         {S::PowerShopMenu},
         "Modes/ChallengesBtn",
         true,
         S::PowerShopMenu,
         M::Challenges,
         nullptr},
        {"challenges, through the stadium choice",
         team,
         {S::PowerShopMenu, S::StadiumMenu},
         "Modes/ChallengesBtn",
         true,
         S::StadiumMenu,
         M::Challenges,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        c.save();
        std::vector<MenuState> screens(c.screens);
        // The loading screen is the end of the way and is there in each case: with no other screen
        // added, Play and versus are expected to land on it.
        screens.push_back(MenuState::LoadingMenu);
        StandIns({});
        for (const MenuState s : screens) {
            engine::Resources::Register(MenuManager::ScreenPath(s), [](GameObject&) {});
        }
        // Only the first case opens the menus, after its save and screens are in place. Later
        // cases reuse that manager and get their menu from Reopen.
        if (!MenuManager::instance()) {
            OpenMenus();
        }
        // The mode outlives a menu. Versus offline leaves VSMode behind, and the locked knockout
        // right after it expects Match, which holds only because the mode is put back here.
        session.gameMode = GameMode::Match;
        MainMenuListner& menu = Reopen();
        // Set on the new menu after Reopen and before the tap, since a replacement made on an
        // earlier menu would be gone with it. The lambda keeps its own copy of the flag.
        menu.networkReachable = [online = c.online] { return online; };
        // A Ref turns false when its object is destroyed, so it can still be asked after the
        // press, when `menu` itself may no longer be used.
        const Ref<GameObject> root = menu.gameObjectRef();
        const int koVisits = GameConstants::GetKOMenuCount();

        ASSERT_TRUE(Tap(menu.screen, c.button));
        Step();
        EXPECT_EQ(session.currentState, c.expected) << MenuStateName(session.currentState);
        // A locked mode leaves Match in place, but versus offline has already switched to VSMode
        // although the menu stays.
        EXPECT_EQ(session.gameMode, c.modeAfter);
        EXPECT_EQ(static_cast<bool>(root), c.expected == S::MainMenu)
            << "the menu closes when it leads away, and only then";
        if (c.popup != nullptr) {
            EXPECT_TRUE(Shown(ScreenLayout::Find(menu.screen, c.popup)));
        }
        // Both the team selection and the resume dialog count as a knockout visit. The press on
        // the locked knockout leaves the mode at Match and must not raise the count.
        const bool toKnockout = c.modeAfter == M::Knockout;
        EXPECT_EQ(GameConstants::GetKOMenuCount(), koVisits + (toKnockout ? 1 : 0));
        // Takes out what this case registered, so that its screens do not open a way for the next
        // one. The power shop of the first case must be gone when the second expects Play to reach
        // the loading screen.
        for (const MenuState s : screens) {
            engine::Resources::Unregister(MenuManager::ScreenPath(s));
        }
    }
}

TEST_F(MainMenuTest, OfflineVersusSaysNoInternetInTheMenusOwnBox) {
    // Versus has to be unlocked, or the press would meet the lock pop-up before the network
    // matters.
    GameConstants::ChallengesCompleted();
    OpenMenus();
    Main()->networkReachable = [] { return false; };
    ASSERT_TRUE(Tap(Main()->screen, "Modes/VSModeBtn"));
    const Ref<engine::Text> message =
        ScreenLayout::Find<engine::Text>(Main()->screen, "Alert/Message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "NO INTERNET");
    ASSERT_TRUE(Tap(Main()->screen, "Alert/CloseBtn"));
    EXPECT_FALSE(Shown(Main()->alertMsg)) << "the box closes and the menu stays";
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
}

// A locked mode's button answers each press, by mouse or keys, over itself and with the
// reason, for two seconds of real time; a second press while it shows does not extend it.
TEST_F(MainMenuTest, ALockedModeSaysWhyOverItsButtonForTwoSecondsOfRealTime) {
    OpenMenus();
    engine::Time::SetTimeScale(0);  // real time, so it hides on a stopped game too
    MainMenuListner& menu = *Main();
    ASSERT_TRUE(Tap(menu.screen, "Modes/VSModeBtn"));
    EXPECT_TRUE(Shown(menu.VS_LockPopup));
    const auto said = [&](const char* popup) {
        return ScreenLayout::Find<engine::Text>(menu.screen,
                                                std::string("Modes/") + popup + "/Label")
            ->text;
    };
    EXPECT_EQ(said("VS_LockPopup"), "FINISH THE CHALLENGES FIRST");
    // Measures how much of the button the pop-up covers, as a share of the button's area and not
    // of the pop-up's. For a button of 100 by 50 the overlap must be at least 4500 of 5000, and a
    // larger pop-up passes too.
    const auto over = [&](const char* popup, const char* button) {
        const engine::Rect p =
            ScreenLayout::Find<engine::RectTransform>(menu.screen, std::string("Modes/") + popup)
                ->WorldRect();
        const engine::Rect b =
            ScreenLayout::Find<engine::RectTransform>(menu.screen, std::string("Modes/") + button)
                ->WorldRect();
        return p.Intersect(b).width * p.Intersect(b).height >= 0.9f * b.width * b.height;
    };
    EXPECT_TRUE(over("VS_LockPopup", "VSModeBtn")) << "it stands where the press was";
    // The second press comes at 1 s. The pop-up must still show at 1.95 s and be gone at 2.05 s;
    // had that press started the time again, it would stay until 3 s.
    Run(1);
    ASSERT_TRUE(Tap(menu.screen, "Modes/VSModeBtn"));
    Run(0.95);
    EXPECT_TRUE(Shown(menu.VS_LockPopup));
    Run(0.1);
    EXPECT_FALSE(Shown(menu.VS_LockPopup)) << "two seconds from the first press";
    EXPECT_FALSE(Shown(menu.KO_LockPopup));

    // The knockout, by keys: the focus on its button and Enter.
    ASSERT_TRUE(Header() && Header()->focus);
    Header()->focus->FocusOn(*ButtonAt(menu.screen, "Modes/KnockoutBtn"));
    engine::Input::SetKey("return", true);
    Step();
    // The new input frame begins before the key is let go, so the press belongs to the one Step
    // above.
    engine::Input::NewFrame();
    engine::Input::SetKey("return", false);
    EXPECT_TRUE(Shown(menu.KO_LockPopup));
    EXPECT_EQ(said("KO_LockPopup"), "WIN A VERSUS MATCH FIRST");
    EXPECT_TRUE(over("KO_LockPopup", "KnockoutBtn"));
}

TEST_F(MainMenuTest, SideScreensNotInTheBuildSayComingSoonAndTheMenuStays) {
    // A build without the character cards.
    engine::Resources::Unregister(MenuManager::ScreenPath(MenuState::CustomizationMenu));
    OpenMenus();
    const Ref<GameObject> root = Menus().currentScreen;
    for (const char* button : {"Tabs/CustomizationBtn"}) {
        SCOPED_TRACE(button);
        // A capture for each button, opened before the tap, so that an error logged by the press
        // itself is counted.
        engine::LogCapture log;
        ASSERT_TRUE(Tap(Main()->screen, button));
        Step();
        EXPECT_TRUE(Shown(Main()->comingSoonPopup));
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0) << "not a fault, just not built";
        EXPECT_EQ(Menus().currentScreen, root);
        // The hundredth of a second carries the run past the end of the pop-up's time, so the
        // check does not fall on the boundary.
        Run(MainMenuListner::kPopupSeconds + 0.01);
        EXPECT_FALSE(Shown(Main()->comingSoonPopup));
    }
    EXPECT_EQ(session.currentState, MenuState::MainMenu);

    // A screen that exists opens in place of the menu.
    ASSERT_TRUE(Tap(Main()->screen, "Tabs/SettingBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::SettingsMenu);
    EXPECT_FALSE(root);
}

TEST_F(MainMenuTest, AButtonPressedTwiceInOneFrameLoadsOneScreen) {
    StandIns({MenuState::LoadingMenu, MenuState::PowerShopMenu, MenuState::SettingsMenu});
    for (const char* button : {"Modes/PlayBtn", "Modes/ChallengesBtn", "Tabs/SettingBtn"}) {
        SCOPED_TRACE(button);
        // The menus are opened in the first round only; Reopen then gives each button a new menu,
        // as the one before has led away.
        if (!MenuManager::instance()) {
            OpenMenus();
        }
        MainMenuListner& menu = Reopen();
        // The count runs on through the rounds, so it is compared with its value just before the
        // presses and not with a fixed number.
        const int before = session.menuRequests;
        // A tap and a key, say: the second click comes while the first screen is on its way.
        engine::Button* pressed = ButtonAt(menu.screen, button);
        ASSERT_NE(pressed, nullptr);
        // The clicks are raised on the button directly, with no Step between them, so the second
        // arrives before a frame has passed.
        pressed->onClick.Raise();
        pressed->onClick.Raise();
        Step();
        EXPECT_EQ(session.menuRequests, before + 1);
        EXPECT_TRUE(Menus().currentScreen) << "the one screen it opened is still up";
    }
}

TEST_F(MainMenuTest, WithNoScreenOnTheWayToAMatchTheMenuStaysAndSaysWhy) {
    // A build whose shop and loading screen did not register (their layout files damaged, say).
    engine::Resources::Unregister(MenuManager::ScreenPath(MenuState::LoadingMenu));
    // Both screens have to go: with only the shop missing, Play would go straight to the loading
    // screen.
    engine::Resources::Unregister(MenuManager::ScreenPath(MenuState::PowerShopMenu));
    OpenMenus();
    const Ref<GameObject> root = Menus().currentScreen;
    engine::LogCapture log;
    ASSERT_TRUE(Tap(Main()->screen, "Modes/PlayBtn"));
    Step();
    EXPECT_TRUE(root) << "never a blank screen";
    // Exactly one error is wanted, unlike a side screen that is not built, which shows its pop-up
    // and logs none.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
}

TEST_F(MainMenuTest, TheFirstMenuOfARunCountsTheSessionAndResetsTheSlotCounters) {
    struct Case {
        int savedSession;
        bool challengesDone;
        bool thumb;
        bool rateLine;
    };
    const Case cases[] = {
        {1, false, true, false},  // a fresh install: the challenges picture, no review prompt
        {1, true, false, false},
        {2, false, false, true},  // an even run would offer the review prompt
        {5, false, false, false},
    };
    OpenMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedSession);
        FreshSave();
        // The flag marks the run as already counted. OpenMenus has brought up a menu before this
        // loop, so without the reset the next one would leave the session and the slots alone.
        session.sessionStartFlag = 0;  // a new run
        if (c.savedSession > 1) {
            // A fresh save stands at session 1, so a saved session of 5 takes four updates.
            for (int i = 1; i < c.savedSession; ++i) {
                GameConstants::UpdateGameSession();
            }
        }
        if (c.challengesDone) {
            GameConstants::ChallengesCompleted();
        }
        // Both counters start above zero, so that finding 0 afterwards proves a reset.
        GameConstants::Set3rdSlotAdCount(2);
        GameConstants::Set4thSlotAdCount(1);
        engine::LogCapture log;
        MainMenuListner& first = Reopen();
        // The first menu adds its own run to the saved number, so 5 becomes 6.
        EXPECT_EQ(GameConstants::GetGameSession(), c.savedSession + 1);
        EXPECT_EQ(GameConstants::Get3rdSlotAdCount(), 0);
        EXPECT_EQ(GameConstants::Get4thSlotAdCount(), 0);
        // The picture needs both the first session and unfinished challenges: session 1 with the
        // challenges done hides it, and so does session 5 without them.
        EXPECT_EQ(Shown(first.challengesThumb), c.thumb);
        // The prompt goes by the session number before this run is added. A saved 2 gives the
        // line, while 1 and 5 do not, although they become 2 and 6.
        EXPECT_EQ(log.Contains("not showing native rate us"), c.rateLine);

        // Set above zero again, so that a second reset in the same run would show as 0 in place of
        // 2.
        GameConstants::Set3rdSlotAdCount(2);
        Reopen();
        EXPECT_EQ(GameConstants::GetGameSession(), c.savedSession + 1) << "once a run";
        EXPECT_EQ(GameConstants::Get3rdSlotAdCount(), 2);
    }
}

TEST_F(MainMenuTest, TheLevelLabelAndTheOneModeButtonThatPulses) {
    struct Case {
        bool challengesDone;
        int vsWins;
        const char* pulsing;
    };
    // The first mode still to be finished pulses, in unlock order. Three versus wins do not move
    // the pulse on while the challenges are open.
    const Case cases[] = {{false, 3, "Modes/ChallengesBtn"},
                          {true, 0, "Modes/VSModeBtn"},
                          {true, 1, "Modes/KnockoutBtn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulsing);
        FreshSave();
        if (c.challengesDone) {
            GameConstants::ChallengesCompleted();
        }
        GameConstants::SetVSWinCount(c.vsWins);
        GameConstants::SetChallengeNo(4);
        if (!MenuManager::instance()) {
            OpenMenus();
        }
        MainMenuListner& menu = Reopen();
        for (const char* button : {"Modes/ChallengesBtn", "Modes/VSModeBtn", "Modes/KnockoutBtn"}) {
            // Compares the two answers for each of the three buttons, so the right one must pulse
            // and the other two must be still. The std::string makes it a comparison of the paths'
            // text and not of pointers.
            EXPECT_EQ(engine::Tween::IsTweening(*ScreenLayout::Find(menu.screen, button)),
                      std::string(button) == c.pulsing)
                << button;
        }
        ASSERT_TRUE(menu.levelNoText);
        // The saved challenge number counts from 0 and the label from 1, so a saved 4 reads as 5.
        EXPECT_EQ(menu.levelNoText->text, "5");
    }
}

TEST_F(MainMenuTest, TheVersusShortcutPaysAndUnlocksAndTheSlotCleanerResets) {
    OpenMenus();
    GameConstants::SetCoins(100);
    // The handler is called directly, not through a button. It adds 5000 to the 100 coins and
    // marks the challenges completed, which is the condition that unlocks versus.
    Main()->OnClick_TurnOnVSMode();
    EXPECT_EQ(GameConstants::GetCoins(), 5100);
    EXPECT_TRUE(GameConstants::GetChallengesCompleted());
    // Set after the menu has opened, so the 0 that follows comes from the cleaner and not from the
    // reset on a run's first menu.
    GameConstants::Set3rdSlotAdCount(4);
    Main()->CleanPowerShopData();
    EXPECT_EQ(GameConstants::Get3rdSlotAdCount(), 0);
}

}  // namespace
