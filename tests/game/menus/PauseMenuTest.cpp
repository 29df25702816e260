/*
 * Pauses real matches in several modes and checks what stands still, which buttons the pause
 * offers and how each way out gives the match back. Playing puts the mode into the shared session,
 * loads a match and runs it past its countdown. A test then calls PauseMatch, steps a frame and
 * only after that takes the screen from PauseMenuListner::Current. Session state, time scale and
 * the ad network's show counts are the places where results are read, and some of them outlive a
 * pass of a loop.
 */
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/PauseMenuListner.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "tests/game/menus/MenusOverMatchFixture.h"

namespace {

// A real match with the menus' screens created as the state machine would create them.
class PauseMenuTest : public MenusOverMatchFixture {
protected:
    // A match past its countdown, being played.
    GameLogic& Playing(GameMode mode) {
        // The mode goes into the session before the match loads, so that the loading match already
        // finds it there.
        session->gameMode = mode;
        GameLogic& logic = LoadMatch();
        MenuManager::LoadMenu(MenuState::GamePlay);
        Run(3.2);
        return logic;
    }
    // A missing object counts as not up, the same as a hidden one. An object that is active itself
    // but sits under an inactive parent is not up either.
    static bool Up(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(PauseMenuTest, APausedMatchStandsStillUntilResumeAndASecondPauseStacksNothing) {
    Playing(GameMode::Match);
    ASSERT_TRUE(PauseMenuListner::PauseMatch());
    engine.Step(kFrame);
    PauseMenuListner* pause = PauseMenuListner::Current();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(session->currentState, MenuState::PauseMenu);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(PauseMenuListner::PauseMatch()) << "one pause screen at a time";
    // Counting by type would also find a second screen that Current() does not point to.
    EXPECT_EQ(engine.FindObjectsOfType<PauseMenuListner>().size(), 1u);

    pause->OnClick_ResumeBtn();
    pause->OnClick_ResumeBtn();  // a double tap leaves once
    engine.Step(kFrame);
    EXPECT_EQ(PauseMenuListner::Current(), nullptr);
    EXPECT_EQ(session->currentState, MenuState::GamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Up(HudButtonListener::instance()->pauseBtn)) << "the HUD is back";
}

TEST_F(PauseMenuTest, AVersusMatchRunsOnBehindItsPauseAndItsEndClosesTheScreen) {
    Playing(GameMode::VSMode);
    ASSERT_TRUE(PauseMenuListner::PauseMatch());
    engine.Step(kFrame);
    PauseMenuListner* pause = PauseMenuListner::Current();
    ASSERT_NE(pause, nullptr);
    // Versus has a pause state of its own, and the time scale stays at 1 because the match is not
    // stopped.
    EXPECT_EQ(session->currentState, MenuState::VSModePauseMenu);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Up(ScreenLayout::Find(pause->screen, "Panel/VersusNote")));
    // The end of the match is raised with the pause still open. No button is pressed, so the
    // screen has to close on the event itself.
    Events().vsmodeEnd.Raise();
    engine.Step(kFrame);
    EXPECT_EQ(PauseMenuListner::Current(), nullptr);
}

TEST_F(PauseMenuTest, EachModeShowsItsButtonsAndHomeLeavesThroughTheLoadingScreen) {
    struct Case {
        GameMode mode;
        bool restart, home;
        const char* homeLabel;
    };
    // Only the knockout pass leaves its pause through a button. In the others the next Playing
    // loads a match over the open screen, and PauseMatch returning true shows that the old pause
    // no longer blocks a new one.
    for (const Case c :
         {Case{GameMode::Match, true, true, "HOME"}, Case{GameMode::Knockout, false, true, "QUIT"},
          Case{GameMode::Challenges, false, true, "HOME"},
          Case{GameMode::Tutorial, false, false, "HOME"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Playing(c.mode);
        ASSERT_TRUE(PauseMenuListner::PauseMatch());
        engine.Step(kFrame);
        PauseMenuListner* pause = PauseMenuListner::Current();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(Up(pause->restartBtn), c.restart);
        EXPECT_EQ(Up(pause->homeBtn), c.home);
        EXPECT_EQ(pause->homeBtnText->text, c.homeLabel);
        if (c.mode == GameMode::Knockout) {
            // Set to true first, so that the false below can only come from the home button. No
            // frame is stepped in between: state, flag and time scale all change inside the call.
            session->loadKOScene = true;
            pause->OnClick_HomeBtn();
            EXPECT_EQ(session->currentState, MenuState::LoadingMenu);
            EXPECT_FALSE(session->loadKOScene);
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        }
    }
}

// Resume and home ask for an interstitial, but not in versus, whose match never stopped.
TEST_F(PauseMenuTest, ResumeAndHomeShowAnInterstitialOutsideVersusOnly) {
    StartAds();
    struct Case {
        GameMode mode;
        bool home;  // else resume
        bool interstitial;
    };
    const Case cases[] = {{GameMode::Match, false, true},
                          {GameMode::Match, true, true},
                          {GameMode::Knockout, true, true},
                          {GameMode::VSMode, false, false},
                          {GameMode::VSMode, true, false}};
    for (const Case& c : cases) {
        // Twice the mode plus home gives every row its own number: mode m yields 2m for resume and
        // 2m + 1 for home.
        SCOPED_TRACE(static_cast<int>(c.mode) * 2 + c.home);
        Playing(c.mode);
        Run(3);  // past the ads' pacing
        ASSERT_TRUE(PauseMenuListner::PauseMatch());
        engine.Step(kFrame);
        PauseMenuListner* pause = PauseMenuListner::Current();
        ASSERT_NE(pause, nullptr);
        // The network counts shows across all passes, so each pass compares with the count just
        // before its own tap.
        const int before = net->shows(platform::AdFormat::Interstitial);
        c.home ? pause->OnClick_HomeBtn() : pause->OnClick_ResumeBtn();
        engine.Step(kFrame);
        EXPECT_EQ(net->shows(platform::AdFormat::Interstitial) - before, c.interstitial ? 1 : 0);
        Run(1);
    }
}

// The interstitial of resume comes up over a live match: nothing of the match runs under it,
// neither the clock nor the play, until it is closed.
TEST_F(PauseMenuTest, NothingOfTheMatchRunsUnderAFullScreenAd) {
    StartAds();
    GameLogic& logic = Playing(GameMode::Match);
    Run(3);
    ASSERT_TRUE(PauseMenuListner::PauseMatch());
    engine.Step(kFrame);
    // The scripted ad reports nothing by itself and so stays up until the test pushes the Hidden
    // callback below.
    net->showScripts.push_back(platform::ScriptedAdNetwork::ShowScript::Silent);
    PauseMenuListner::Current()->OnClick_ResumeBtn();
    engine.Step(kFrame);
    ASSERT_EQ(net->shows(platform::AdFormat::Interstitial), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "resumed, but covered";
    // The time scale is already 1 here, so the standstill has to come from the ad and not from the
    // pause. timePassed falls while a match runs, which is why the last check expects a smaller
    // value.
    const float clock = logic.timePassed;
    const double gameTime = engine::Time::time();
    Run(5);
    EXPECT_FLOAT_EQ(logic.timePassed, clock);
    EXPECT_DOUBLE_EQ(engine::Time::time(), gameTime) << "play, powers and routines wait too";

    net->Push(platform::AdCallback::Kind::Hidden, platform::AdFormat::Interstitial,
              AdController::instance()->InterstitialAdUnitId);
    Run(2);
    EXPECT_LT(logic.timePassed, clock) << "the close gives the match back";
}

// The buttons a mode keeps stand one under the other, with no empty row where restart was,
// and the panel holds them all.
TEST_F(PauseMenuTest, TheButtonsAModeKeepsLeaveNoGap) {
    // Tutorial is left out because it shows neither restart nor home, and a single row has no gap
    // to measure.
    for (const GameMode mode : {GameMode::Match, GameMode::Challenges, GameMode::Knockout}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Playing(mode);
        ASSERT_TRUE(PauseMenuListner::PauseMatch());
        engine.Step(kFrame);
        PauseMenuListner* pause = PauseMenuListner::Current();
        ASSERT_NE(pause, nullptr);
        std::vector<engine::Rect> rows;
        for (const char* path : {"Panel/ResumeBtn", "Panel/RestartBtn", "Panel/HomeBtn"}) {
            const engine::Ref<engine::GameObject> b = ScreenLayout::Find(pause->screen, path);
            if (Up(b)) {
                rows.push_back(engine::RectTransform::Of(*b).WorldRect());
            }
        }
        ASSERT_GE(rows.size(), 2u);
        const engine::Rect panel =
            ScreenLayout::Find<engine::RectTransform>(pause->screen, "Panel")->WorldRect();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // Rows run downwards with growing y. Two buttons 60 high at y 100 and 170 leave a gap
            // of 10, below the limit of 30. With an empty row between them the second would stand
            // at 240, and the gap of 80 would fail.
            const float gap = rows[i].y - (rows[i - 1].y + rows[i - 1].height);
            EXPECT_GT(gap, 0);
            EXPECT_LT(gap, rows[i].height * 0.5f) << "no empty row between buttons";
        }
        EXPECT_LE(rows.back().y + rows.back().height, panel.y + panel.height);
        pause->OnClick_ResumeBtn();
        engine.Step(kFrame);
    }
}

TEST_F(PauseMenuTest, RestartingBeforeTheTutorialWasPlayedTurnsTheMatchIntoTheTutorial) {
    // Marked as not played before the match starts; the restart decides by this whether the match
    // comes back as the tutorial.
    GameConstants::TutorialCompleted(0);
    Playing(GameMode::Match);
    ASSERT_TRUE(PauseMenuListner::PauseMatch());
    engine.Step(kFrame);
    PauseMenuListner::Current()->OnClick_RestartBtn();
    // 1.9 s is just short of the 2 s wait and the further 0.2 s just past it. The mode changes
    // while the scene is still called Match.
    Run(1.9);
    EXPECT_EQ(session->gameMode, GameMode::Match) << "the restart waits 2 s";
    Run(0.2);
    EXPECT_EQ(session->gameMode, GameMode::Tutorial);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Match");
}

}  // namespace
