/*
 * Drives the menu state machine in a headless engine and checks the traces a request leaves: the
 * session's current and previous state, its request count, the screen created and the active
 * scene. MenuManagerTest supplies empty screens for a few states and a menus scene with a manager
 * and a scene handler; LoadingScreenTest builds on it with the shipped screens. The session is an
 * engine system, so its mode and flags carry over from one scene to the next, and tests set them
 * between leaving a match and opening the menus. A scene load is always followed by at least one
 * frame before its result is checked.
 */
#include <algorithm>
// The menu state machine and the screen the menus scene comes back to after a match.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/menus/LoadingListner.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuSceneHandler.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SceneLoader.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"

namespace {

// Screens of a few states only, as while the front end is being built.
constexpr MenuState kWithScreens[] = {MenuState::MainMenu, MenuState::LoadingMenu,
                                      MenuState::VSModeMenu, MenuState::PowerShopMenu,
                                      MenuState::TeamSelectionMenu};

class MenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        for (const MenuState state : kWithScreens) {
            // The builder adds nothing, so a created screen is a bare object; the name the tests
            // read from it, such as "MainMenu", does not come from the builder.
            engine::Resources::Register(MenuManager::ScreenPath(state), [](engine::GameObject&) {});
        }
        engine.scenes().Register("Menus", [](engine::Engine& e) {
            e.CreateObject("MenuManager").AddComponent<MenuManager>();
            e.CreateObject("MenuSceneHandler").AddComponent<MenuSceneHandler>();
        });
        engine.scenes().Register("Match", [](engine::Engine&) {});
    }
    // Resources and Prefs are reached through static calls and outlast the fixture, so both are
    // reset here, while the store that Prefs points to still exists.
    void TearDown() override {
        for (const MenuState state : kWithScreens) {
            engine::Resources::Unregister(MenuManager::ScreenPath(state));
        }
        engine::Prefs::Use(nullptr);
    }
    // Loads the menus scene and runs its first frame.
    MenuManager& OpenMenus() {
        engine.scenes().LoadScene("Menus");
        engine.Step(kFrame);
        MenuManager* menus = MenuManager::instance();
        EXPECT_NE(menus, nullptr);
        return *menus;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // Members are built in this order and destroyed in reverse: the engine goes before the store,
    // and session takes its reference from an engine that already exists.
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
};

TEST_F(MenuManagerTest, EachRequestKeepsThePreviousStateCreatesTheScreenAndThenTellsListeners) {
    MenuManager& menus = OpenMenus();
    EXPECT_EQ(session.currentState, MenuState::MainMenu) << "a run opens on the main menu";
    ASSERT_TRUE(menus.currentScreen);
    EXPECT_EQ(menus.currentScreen->name(), "MainMenu");

    std::vector<std::string> heard;
    menus.menuChanged.Add([&](MenuState state) {
        // By the time listeners hear of it, the screen is there.
        heard.push_back(std::string(MenuStateName(state)) + " " +
                        (menus.currentScreen ? menus.currentScreen->name() : "-"));
    });
    // A second reference to the first screen, since currentScreen moves on to the next one. It
    // turns false if its object is destroyed, which is how the test would notice a removal.
    const engine::Ref<engine::GameObject> main = menus.currentScreen;
    MenuManager::LoadMenu(MenuState::LoadingMenu);
    EXPECT_EQ(session.previousState, MenuState::MainMenu);
    EXPECT_TRUE(main) << "a new screen never removes the last one";
    MenuManager::LoadMenu(MenuState::GamePlay);
    EXPECT_EQ(session.previousState, MenuState::LoadingMenu);
    EXPECT_EQ(menus.currentScreen->name(), "LoadingMenu") << "GamePlay creates no screen";
    MenuManager::LoadMenu(MenuState::GamePlay);
    EXPECT_EQ(session.previousState, MenuState::GamePlay) << "a repeated state counts too";
    EXPECT_EQ(heard, (std::vector<std::string>{"LoadingMenu LoadingMenu", "GamePlay LoadingMenu",
                                               "GamePlay LoadingMenu"}));

    // Requests only add screens; this is the call that takes them down, and the reference is
    // checked after one more frame.
    menus.CleanMenus();
    engine.Step(kFrame);
    EXPECT_FALSE(menus.currentScreen);
}

TEST_F(MenuManagerTest, AStateWithoutAScreenOrOutOfRangeIsRefusedAndNothingChanges) {
    MenuManager& menus = OpenMenus();
    int changes = 0;
    menus.menuChanged.Add([&](MenuState) { ++changes; });
    // SettingsMenu is a real state missing from kWithScreens; 19 and -1 are cast in to stand for
    // values outside the enum.
    for (const MenuState state :
         {MenuState::SettingsMenu, static_cast<MenuState>(19), static_cast<MenuState>(-1)}) {
        // A new capture for each state, so each count starts from zero.
        engine::LogCapture log;
        EXPECT_FALSE(session.RequestMenu(state));
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1) << "one line says why";
        EXPECT_EQ(session.currentState, MenuState::MainMenu);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(menus.currentScreen->name(), "MainMenu") << "never a blank screen";
    }
}

TEST_F(MenuManagerTest, OneMenuManagerPerRunThatOutlivesSceneLoads) {
    MenuManager& menus = OpenMenus();
    engine.scenes().LoadScene("Match");
    engine.Step(kFrame);
    EXPECT_EQ(MenuManager::instance(), &menus);
    EXPECT_FALSE(menus.currentScreen) << "screens go with their scene";
    // The scene's builder runs again and adds another MenuManager, yet the instance must still be
    // the first object, at the same address.
    OpenMenus();
    EXPECT_EQ(MenuManager::instance(), &menus) << "the second copy removed itself";
}

TEST_F(MenuManagerTest, TheMenusSceneComesBackToTheScreenTheModeCallsFor) {
    struct Case {
        GameMode mode;
        void (*set)(GameSession&);
        MenuState expected;
        GameMode modeAfter;
    };
    // Each expected state is one of kWithScreens, because a state without a screen would be
    // refused and leave currentState as it was. Only the tutorial case also changes the mode, from
    // Tutorial to VSMode.
    const Case cases[] = {
        {GameMode::Match, [](GameSession& s) { s.fromGamePlay = true; }, MenuState::MainMenu,
         GameMode::Match},
        {GameMode::Tutorial, [](GameSession& s) { s.fromTutorial = true; }, MenuState::VSModeMenu,
         GameMode::VSMode},
        {GameMode::Challenges,
         [](GameSession& s) {
             s.fromGamePlay = true;
             s.fromMatchChallenge = true;
         },
         MenuState::PowerShopMenu, GameMode::Challenges},
        {GameMode::Knockout, [](GameSession& s) { s.replayKO = true; },
         MenuState::TeamSelectionMenu, GameMode::Knockout},
    };
    // The first opening of the run happens before the cases, so each of them is a true return from
    // a match.
    OpenMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(GameModeName(c.mode));
        engine.scenes().LoadScene("Match");
        engine.Step(kFrame);
        session.gameMode = c.mode;
        // Set in each case, whatever its mode, to show that the flag is cleared on every one of
        // these ways back.
        session.loadKOScene = true;
        c.set(session);
        OpenMenus();
        EXPECT_EQ(session.currentState, c.expected);
        EXPECT_EQ(session.gameMode, c.modeAfter);
        EXPECT_FALSE(session.fromGamePlay || session.fromTutorial || session.fromMatchChallenge ||
                     session.replayKO || session.loadKOScene)
            << "each flag is cleared once used";
    }
    // In the tutorial without its flag nothing changes, not even the later checks.
    session.gameMode = GameMode::Tutorial;
    session.replayKO = true;
    // The last case left the session on TeamSelectionMenu, the very state replayKO asks for. A
    // wrong request would therefore not show in currentState, but it would raise this count.
    const int before = session.menuRequests;
    OpenMenus();
    EXPECT_EQ(session.menuRequests, before);
    EXPECT_TRUE(session.replayKO);
}

// A save without a finished tutorial goes from the splash into it, through the loading screen;
// a finished one opens on the main menu as before.
TEST_F(MenuManagerTest, TheFirstRunGoesFromTheSplashIntoTheTutorial) {
    engine.scenes().Register("Splash", [](engine::Engine& e) {
        e.CreateObject("Splash").AddComponent<SceneLoader>().delay = 0.1f;
    });
    std::vector<MenuState> asked;
    // Added before the splash loads, so the first request cannot be missed. Only that first one is
    // compared, and later requests do not disturb the test.
    session.menuRequested.Add([&](MenuState s) { asked.push_back(s); });
    engine.scenes().LoadScene("Splash");
    // The delay takes 0.1 s, which leaves 0.2 s, about 12 frames, for the menus to load and make
    // their request.
    engine.RunFor(0.3, kFrame);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), MenuState::LoadingMenu);
    EXPECT_EQ(session.gameMode, GameMode::Tutorial);
    EXPECT_FALSE(session.tutorialFirst) << "used once";
}

TEST_F(MenuManagerTest, APlayedTutorialOpensOnTheMainMenu) {
    // Marked before the splash loads; this is all that differs from the setup of the first run
    // above.
    GameConstants::TutorialCompleted(1);
    engine.scenes().Register("Splash", [](engine::Engine& e) {
        e.CreateObject("Splash").AddComponent<SceneLoader>().delay = 0.1f;
    });
    engine.scenes().LoadScene("Splash");
    engine.RunFor(0.3, kFrame);
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
    EXPECT_EQ(session.gameMode, GameMode::Match);
}

TEST_F(MenuManagerTest, TheSplashWaitsItsDelayOfRealTimeThenLoadsTheMenus) {
    engine.scenes().Register("Splash", [](engine::Engine& e) {
        e.CreateObject("Splash").AddComponent<SceneLoader>().delay = 1.5f;
    });
    engine.scenes().LoadScene("Splash");
    engine::Time::SetTimeScale(0);  // real time runs on even with the game stopped
    // The manager is created only by the menus scene's builder, so a null instance shows that the
    // scene has not loaded. At 1.4 s the 1.5 s delay is still running; 0.2 s more makes 1.6 s,
    // about six frames past it.
    engine.RunFor(1.4, kFrame);
    EXPECT_EQ(MenuManager::instance(), nullptr);
    engine.RunFor(0.2, kFrame);
    EXPECT_NE(MenuManager::instance(), nullptr);
    // The time scale is global and the fixture's TearDown does not reset it, so a later test would
    // start with the game stopped.
    engine::Time::SetTimeScale(1);
}

}  // namespace

namespace {

class LoadingScreenTest : public MenuManagerTest {
protected:
    void SetUp() override {
        MenuManagerTest::SetUp();
        MenuScreens::Register();  // the real screens over the test's empty ones
    }
    // Searched for afresh on each call, because the controller sits on a screen that goes with its
    // scene.
    LoadingListner* Loading() const { return engine.FindObjectOfType<LoadingListner>(); }
};

TEST_F(LoadingScreenTest, FromTheMenusItLoadsTheMatchAtOnceAndMarksGamePlay) {
    const auto empty = [](engine::Engine&) {};
    // Replaces the fixture's one-step Match with three empty steps, so that the load has points
    // part way at which the strip can be seen.
    engine.scenes().Register("Match",
                             std::vector<engine::SceneManager::Builder>{empty, empty, empty});
    OpenMenus();
    engine::Time::SetTimeScale(0);  // as a paused screen may have left it
    MenuManager::LoadMenu(MenuState::LoadingMenu);
    // Checked before any frame has run: the screen and its controller must exist as soon as
    // LoadMenu returns.
    ASSERT_NE(Loading(), nullptr);
    EXPECT_TRUE(
        ScreenLayout::Find(MenuManager::instance()->currentScreen, "LoadingMenu/Strip/Fill"))
        << "the screen's layout is built under it";
    // The match is built over frames under the screen, whose strip follows the build.
    const engine::Ref<engine::RectTransform> fill = ScreenLayout::Find<engine::RectTransform>(
        MenuManager::instance()->currentScreen, "LoadingMenu/Strip/Fill");
    std::vector<float> shown;
    // The limit of six frames ends the loop if Match never becomes active, and the check after it
    // then fails instead of hanging.
    for (int frame = 0; frame < 6 && engine.scenes().activeSceneName() != "Match"; ++frame) {
        engine.Step(kFrame);
        // The screen belongs to the menus scene, so the strip may be gone after the frame that
        // switches to Match.
        if (fill) {
            shown.push_back(fill->sizeDelta.x);
        }
    }
    EXPECT_EQ(engine.scenes().activeSceneName(), "Match");
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](float w) { return w > 0 && w < 900; }))
        << "the strip showed the load part way";
    // The strip may stand still but never shrink: equal neighbours count as sorted.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(session.currentState, MenuState::GamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "a loading screen always runs the game";
}

TEST_F(LoadingScreenTest, FromAMatchItWaitsItsDelayOfRealTimeUnlessTheNextMatchFollows) {
    struct Case {
        bool loadKOScene, rematch;
        double wait;
        const char* scene;
    };
    // Only loadKOScene skips the wait; a rematch also leads to Match, but after the full 2 s. In
    // those two cases Match is active both before and after, so the scene's name alone cannot
    // prove a load.
    for (const Case c : {Case{false, false, 2.0, "Menus"}, Case{true, false, 0.0, "Match"},
                         Case{false, true, 2.0, "Match"}}) {
        SCOPED_TRACE(c.scene);
        // Opened first in each round because LoadMenu needs the manager this scene creates, which
        // then outlives the load of Match.
        OpenMenus();
        engine.scenes().LoadScene("Match");
        engine.Step(kFrame);
        session.loadKOScene = c.loadKOScene;
        session.VSModeRematch = c.rematch;
        // Taken before LoadMenu, whose own request is the one added. A second request would mean
        // that the screen had already moved on.
        const int loadsBefore = session.menuRequests;
        MenuManager::LoadMenu(MenuState::LoadingMenu);
        engine.RunFor(c.wait - 0.1, kFrame);
        EXPECT_EQ(engine.scenes().activeSceneName(), "Match");
        if (c.wait > 0) {
            EXPECT_EQ(session.menuRequests, loadsBefore + 1) << "still waiting";
        }
        // For a 2 s wait this goes from 1.9 s to 2.2 s, past the end of the delay.
        engine.RunFor(0.3, kFrame);
        EXPECT_EQ(engine.scenes().activeSceneName(), c.scene);
        EXPECT_FALSE(session.VSModeRematch);
        // Cleared by hand because the same session goes into the next round, whose OpenMenus runs
        // before that case sets its own flags.
        session.loadKOScene = false;
    }
}

}  // namespace
