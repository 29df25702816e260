/*
 * Plays whole matches on the virtual clock to check the HUD's countdown, extra time, results,
 * end-of-match summaries, power chest and controls. A test usually calls KickOff to load the scene
 * and wait for the whistle, then sets the score or the remaining time and lets a few frames carry
 * the HUD to the outcome. Results come back through the static `playerWon` event, and summaries
 * through the static request count and state in MenuManager, so the count is compared with a value
 * taken beforehand. A summary leaves the time scale at 0, which is why tests that play another
 * match set it to 1 before the next KickOff.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/menus/MenuManager.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/TestSupport.h"

using Mode = GameModeManager::Mode;
using MenuState = MenuManager::MenuState;

namespace {

class HudTest : public MatchFixture {
protected:
    // Each call loads the scene again, so callers must use the reference returned by the latest
    // call. The check inside is an EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    HudButtonListener& KickOff() {
        LoadMatch();
        Run(3.2);
        EXPECT_TRUE(GameLogic::isPlayingGame);
        return *HudButtonListener::instance;
    }
    // What a goal trigger does.
    static void Goal(bool isPlayerGoal) {
        // Play is stopped and the score counted before the event is raised, so its listeners
        // already see both.
        GameLogic::isPlayingGame = false;
        HudButtonListener::instance->IncrementGoal(isPlayerGoal);
        GameLogic::isGoal.Raise(isPlayerGoal);
    }
    int results = 0;
    bool lastWin = false;
    void ListenForResults() {
        HudButtonListener::playerWon.Add([this](bool win) {
            ++results;
            lastWin = win;
        });
    }
    void TearDown() override {
        // The event is static and its listener captures this fixture, so it has to be dropped
        // before the fixture is destroyed.
        HudButtonListener::playerWon.Clear();
        MatchFixture::TearDown();
    }
};

TEST_F(HudTest, ClockCountsDownInMinutesAndSecondsAndWarnsFromTenSecondsLeft) {
    HudButtonListener& hud = KickOff();
    EXPECT_TRUE(hud.calculateTime);
    // Seconds are cut off, not rounded: one frame after 59.7 leaves about 59.68, shown as 00:59,
    // and one frame after 75 leaves about 74.98, shown as 01:14.
    hud.timePassed = 59.7f;
    engine.Step(kFrame);
    EXPECT_EQ(hud.timePassedText->text, "00:59");
    hud.timePassed = 75;
    engine.Step(kFrame);
    EXPECT_EQ(hud.timePassedText->text, "01:14");

    // The clock reaches about 10.1 after the first run, just before the warning, and about 9.9
    // after the second.
    hud.timePassed = 10.2f;
    Run(0.1);
    EXPECT_FALSE(hud.clockTickStarted);
    Run(0.2);
    EXPECT_TRUE(hud.clockTickStarted);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{1, 0, 0, 1}));

    // A goal in the warning period: the next kick-off starts the warning afresh.
    Goal(true);
    EXPECT_FALSE(hud.calculateTime) << "the clock stops at every goal";
    const float frozen = hud.timePassed;
    // The stop outlasts the celebration: the clock has not moved after 5 s and only runs again
    // within the next 3.2 s, once the new countdown is through.
    Run(5.0);
    EXPECT_FLOAT_EQ(hud.timePassed, frozen);
    Run(3.2);
    EXPECT_TRUE(hud.calculateTime) << "it runs again from the whistle";
    EXPECT_TRUE(hud.clockTickStarted) << "still under 10 s, so the warning is back at once";
}

TEST_F(HudTest, ALevelScoreAtZeroGoesToExtraTimeAndTheNextGoalDecides) {
    ListenForResults();
    HudButtonListener& hud = KickOff();
    // With the score level and 0.05 s left, the run below takes the clock past zero without a
    // winner.
    hud.SetGoalsMaually(2, 2);
    hud.timePassed = 0.05f;
    Run(0.2);
    EXPECT_TRUE(hud.extraTime);
    EXPECT_FALSE(hud.calculateTime);
    EXPECT_TRUE(hud.extraTimeText->gameObject().activeInHierarchy());
    EXPECT_FALSE(hud.timePassedText->gameObject().activeSelf());
    EXPECT_EQ(results, 0) << "play goes on";
    EXPECT_TRUE(GameLogic::isPlayingGame);

    Goal(false);  // the user's footballer asks for the result on a goal in extra time
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(lastWin);
    EXPECT_FALSE(HudButtonListener::isPlayerWon);
}

TEST_F(HudTest, TheFirstWinAndEveryFifthLevelAfterItOpenTheChestBeforeTheSummary) {
    struct Case {
        int levelBefore;
        bool chest;
        int kindsAfter;
    };
    // Kinds unlock in order: the third (index 2) after the first win, the next five levels on.
    for (const Case c : {Case{0, true, 3}, Case{1, false, 3}, Case{5, true, 4}, Case{6, false, 4}}) {
        SCOPED_TRACE(c.levelBefore);
        // Only the level is set; the unlocked kinds carry over in the save from one row to the
        // next. That is why the row starting at level 1 still expects three kinds and the one at
        // level 6 still expects four.
        GameConstants::SetLevel(c.levelBefore);
        engine::Time::SetTimeScale(1);
        HudButtonListener& hud = KickOff();
        hud.SetGoalsMaually(2, 1);
        const int before = MenuManager::menuRequests;
        // Less than one frame of 1/60 s is left, so the first frame ends the match and the rest of
        // the run covers the wait for the summary.
        hud.timePassed = 0.01f;
        Run(3.2);
        EXPECT_EQ(hud.PowerCollectChest->activeSelf(), c.chest);
        EXPECT_EQ(GameConstants::GetMaxPowerCollection(), c.kindsAfter);
        if (c.chest) {
            EXPECT_EQ(hud.powerName->text, c.kindsAfter == 3 ? "Freeze Opponent" : "Shield");
            // The next unlock lies five levels past the one just reached: a win from level 0
            // reaches 1 and sets 6, which the row starting at level 5 then reaches.
            EXPECT_EQ(GameConstants::GetPowerCollectionLevel(), c.levelBefore + 1 + 5);
            EXPECT_EQ(MenuManager::menuRequests, before) << "the summary waits for the chest";
            auto* collect = hud.PowerCollectChest->transform().Find("CollectBtn");
            ASSERT_NE(collect, nullptr);
            // Collecting is what lets the summary through. The test runs no further time before it
            // checks that the request count has gone up by one.
            ASSERT_TRUE(ui->Tap(*collect->gameObject().GetComponent<engine::Button>()));
            EXPECT_FALSE(hud.PowerCollectChest->activeSelf());
        }
        EXPECT_EQ(MenuManager::menuRequests, before + 1);
        EXPECT_EQ(MenuManager::requestedState, MenuState::MatchEndMenu);
    }
}

TEST_F(HudTest, OneSummaryPerMatchThreeRealSecondsAfterTheResultWithGameTimeFrozen) {
    struct Case {
        Mode mode;
        int user, opponent;
        MenuState menu;
        int levelBefore, levelAfter;
    };
    // The VSMode row rises from level 0 to 1 and still gets its summary with no chest to tap,
    // unlike a win from level 0 in Match mode.
    const Case cases[] = {
        {Mode::Match, 3, 1, MenuState::MatchEndMenu, 1, 2},  // level 2 unlocks no power
        {Mode::Match, 1, 3, MenuState::LoseSummaryMenu, 0, 0},
        {Mode::VSMode, 2, 0, MenuState::VSModeSummary, 0, 1},
        {Mode::Knockout, 0, 1, MenuState::KnockoutMenu, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameConstants::SetLevel(c.levelBefore);
        GameModeManager::gameMode = c.mode;
        engine::Time::SetTimeScale(1);
        HudButtonListener& hud = KickOff();
        hud.SetGoalsMaually(c.user, c.opponent);
        const int before = MenuManager::menuRequests;
        hud.timePassed = 0.01f;
        engine.Step(kFrame);
        EXPECT_EQ(GameLogic::isPlayingGame, true) << "the ball stays in play; the movers stop";
        EXPECT_TRUE(GameLogic::instance->noPowerUse);
        // The result is already pending here, so this call must neither add a summary nor raise
        // the level twice.
        hud.CheckLevelStatus();  // a second request in the same match
        // With the frame stepped above, this ends at about 2.92 s, just short of the three
        // seconds; the next 0.2 s crosses them.
        Run(2.9);
        EXPECT_EQ(MenuManager::menuRequests, before);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        Run(0.2);
        EXPECT_EQ(MenuManager::menuRequests, before + 1) << "one summary only";
        EXPECT_EQ(MenuManager::requestedState, c.menu);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(GameConstants::GetLevel(), c.levelAfter);
        // Game time stands still by now, but a second summary waiting on real time would still
        // turn up in these five seconds.
        Run(5);
        EXPECT_EQ(MenuManager::menuRequests, before + 1);
    }
    // These values are what the last row, the lost knockout match, leaves behind.
    EXPECT_EQ(GameConstants::GetKORound(), 2);
    EXPECT_TRUE(HudButtonListener::fromKOMatch);
    EXPECT_FALSE(HudButtonListener::playerWonKOMatch);
}

TEST_F(HudTest, ADrawByTheDiagnosticEndIsALossAndKnockoutWinsOnEvenRoundsRaiseTheRank) {
    ListenForResults();
    HudButtonListener& hud = KickOff();
    hud.SetGoalsMaually(1, 1);
    // Ending a 1:1 match this way reports a loss at once, whereas a level score when the clock
    // runs out leads to extra time.
    hud.Test_End();
    engine.Step(kFrame);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(lastWin);
    Run(3.1);
    EXPECT_EQ(MenuManager::requestedState, MenuState::LoseSummaryMenu);

    engine::Time::SetTimeScale(1);
    GameModeManager::gameMode = Mode::Knockout;
    GameConstants::SetKORound(1);
    // The second match has its own HUD, so `hud` from the first one is not used past this point.
    HudButtonListener& ko = KickOff();
    ko.Test_Win();
    Run(3.2);
    EXPECT_EQ(GameConstants::GetKORound(), 2);
    EXPECT_EQ(GameConstants::GetPlayerRank(), 2) << "round 2 is even";
    EXPECT_TRUE(HudButtonListener::playerWonKOMatch);
}

TEST_F(HudTest, TimeFreezeHoldsTheClockBlueForTenSeconds) {
    HudButtonListener& hud = KickOff();
    hud.timePassed = 30;
    hud.FreezeTimerPower();
    // The hold is bracketed at 9.9 s and 10.1 s. Until it ends the clock must not lose even a
    // single frame.
    Run(9.9);
    EXPECT_FLOAT_EQ(hud.timePassed, 30);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{0, 0, 1, 1}));
    Run(0.2);
    EXPECT_TRUE(hud.calculateTime);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{1, 1, 1, 1}));
    EXPECT_LT(hud.timePassed, 30);
}

TEST_F(HudTest, ButtonsRelayPressAndReleaseLikeAFingerAndFollowPossession) {
    HudButtonListener& hud = KickOff();
    int downs = 0;
    int ups = 0;
    // The listeners are declared after the counters they capture by reference, so they are
    // destroyed before them.
    testing_support::ScopedListener down(HudButtonListener::shootButtonDown, [&] { ++downs; });
    testing_support::ScopedListener up(HudButtonListener::shootButtonUp, [&] { ++ups; });
    auto* shoot = hud.shootBtn->GetComponent<engine::Button>();
    ASSERT_TRUE(ui->Press(*shoot));
    EXPECT_EQ(downs, 1);
    Run(0.3);
    ASSERT_TRUE(ui->Release(*shoot));
    EXPECT_EQ(ups, 1);

    hud.SwitchToSlideUI();
    EXPECT_FALSE(hud.ShootBtnInteract());
    EXPECT_TRUE(hud.SlideBtnInteract());
    hud.SwitchToShootUI();
    EXPECT_TRUE(hud.ShootBtnInteract());
    EXPECT_FALSE(hud.SlideBtnInteract());

    Goal(true);
    EXPECT_FALSE(hud.shootBtn->activeSelf()) << "controls hide on a goal";
    // A hidden button cannot be pressed, so the helper reports failure.
    EXPECT_FALSE(ui->Press(*shoot));
    EXPECT_FALSE(hud.pauseBtn->activeSelf());
    HudButtonListener::shootButtonDown.Clear();
    HudButtonListener::shootButtonUp.Clear();
}

TEST_F(HudTest, KickOffTurnsOnTheControlsTheTutorialStepAllows) {
    using Step = TutorialManger::TutorialState;
    struct Case {
        Step step;
        bool joystick, shoot, slide;
    };
    const Case cases[] = {
        {Step::SnatchCard, false, false, false},
        {Step::Movement, true, false, false},
        {Step::Shoot, true, true, false},
        {Step::Completed, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // LoadMatch runs just the first frame, with no countdown, so the test calls TurnOnUI
        // itself once the step is set.
        LoadMatch();
        HudButtonListener& hud = *HudButtonListener::instance;
        TutorialManger::state = c.step;
        hud.TurnOnUI();
        EXPECT_TRUE(hud.pauseBtn->activeSelf());
        EXPECT_EQ(hud.myJoyStick->enabled(), c.joystick);
        EXPECT_EQ(hud.shootBtn->activeSelf(), c.shoot);
        EXPECT_EQ(hud.slideBtn->activeSelf(), c.slide);
    }
    // The step is static and TearDown does not put it back.
    TutorialManger::state = Step::Idle;
}

}  // namespace
