/*
 * Plays matches on the virtual clock and checks what the HUD shows and which results, levels and
 * menus follow. Tests reach the end of a match by setting timePassed, which counts down, close to
 * zero and stepping on. The result then goes out through playerWon, and about three seconds later
 * the session is asked for a summary menu, or a chest opens first and the menu waits for it. The
 * summary sets the time scale to 0, so loops that play several matches put it back to 1 before the
 * next one.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/match/AIControl.h"
#include "game/state/GameConstants.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class HudTest : public MatchFixture {
protected:
    // Returns with the match in play, the 3.2 seconds covering the count of three. The reference
    // comes from the scene just loaded, so take it anew after each call.
    HudButtonListener& KickOff() {
        LoadMatch();
        Run(3.2);
        EXPECT_TRUE(Playing());
        return *HudButtonListener::instance();
    }
    // What a goal trigger does.
    static void Goal(bool isPlayerGoal) {
        // A goal that CountGoal refuses raises no event, which the check on a ball rolling in
        // after the whistle relies on.
        if (Logic().CountGoal(isPlayerGoal)) {
            Events().isGoal.Raise(isPlayerGoal);
        }
    }
    int results = 0;
    bool lastWin = false;
    // Registers on the events of the loaded match, so it has to be called after KickOff.
    void ListenForResults() {
        Events().playerWon.Add([this](bool win) {
            ++results;
            lastWin = win;
        });
    }
};

TEST_F(HudTest, ClockCountsDownInMinutesAndSecondsAndWarnsFromTenSecondsLeft) {
    HudButtonListener& hud = KickOff();
    EXPECT_EQ(Logic().phase(), GameLogic::Phase::Playing);
    EXPECT_TRUE(Logic().calculateTime);
    // Seconds are cut off, not rounded: one frame takes 59.7 to about 59.68, shown as 00:59, and
    // 75 below to about 74.98, shown as 01:14.
    Logic().timePassed = 59.7f;
    engine.Step(kFrame);
    EXPECT_EQ(hud.timePassedText->text, "00:59");
    Logic().timePassed = 75;
    engine.Step(kFrame);
    EXPECT_EQ(hud.timePassedText->text, "01:14");

    // After 0.1 s about 10.1 is left and the warning is still off; after 0.2 s more about 9.9 is
    // left and it is on.
    Logic().timePassed = 10.2f;
    Run(0.1);
    EXPECT_FALSE(Logic().clockTickStarted);
    Run(0.2);
    EXPECT_TRUE(Logic().clockTickStarted);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{1, 0.3f, 0.25f, 1}));

    // A goal in the warning period: the next kick-off starts the warning afresh.
    Goal(true);
    EXPECT_FALSE(Logic().calculateTime) << "the clock stops at every goal";
    const float frozen = Logic().timePassed;
    Run(5.0);
    EXPECT_FLOAT_EQ(Logic().timePassed, frozen);
    // The goal pause took the five seconds above; these 3.2 cover the new count, and the clock
    // moves again only from the whistle.
    Run(3.2);
    EXPECT_TRUE(Logic().calculateTime) << "it runs again from the whistle";
    EXPECT_TRUE(Logic().clockTickStarted) << "still under 10 s, so the warning is back at once";
}

TEST_F(HudTest, ALevelScoreAtZeroGoesToExtraTimeAndTheNextGoalDecides) {
    HudButtonListener& hud = KickOff();
    ListenForResults();
    Logic().SetGoalsMaually(2, 2);
    // Three frames bring this to zero, well within the 0.2 seconds that follow.
    Logic().timePassed = 0.05f;
    Run(0.2);
    EXPECT_TRUE(Logic().extraTime);
    EXPECT_FALSE(Logic().calculateTime);
    EXPECT_TRUE(hud.extraTimeText->gameObject().activeInHierarchy());
    EXPECT_FALSE(hud.timePassedText->gameObject().activeSelf());
    EXPECT_EQ(results, 0) << "play goes on";
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Logic().phase(), GameLogic::Phase::ExtraTime);

    Goal(false);  // the user's footballer asks for the result on a goal in extra time
    // No frame runs after the goal, so the result has to come out of the isGoal listeners
    // themselves.
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(lastWin);
    EXPECT_FALSE(session->isPlayerWon);
}

// A win adds one level. From level 0 it reaches 1 and opens the first chest, which sets the next
// at level 6; that one is reached from level 5, while the wins from 1 and 6 go straight to the
// summary.
TEST_F(HudTest, TheFirstWinAndEveryFifthLevelAfterItOpenTheChestBeforeTheSummary) {
    struct Case {
        int levelBefore;
        bool chest;
        int kindsAfter;
    };
    // Kinds unlock in order: the third (index 2) after the first win, the next five levels on.
    for (const Case c :
         {Case{0, true, 3}, Case{1, false, 3}, Case{5, true, 4}, Case{6, false, 4}}) {
        SCOPED_TRACE(c.levelBefore);
        // Only the level is set here. The kinds unlocked and the level of the next chest carry
        // over from the case before, so the cases depend on running in this order.
        GameConstants::SetLevel(c.levelBefore);
        engine::Time::SetTimeScale(1);
        HudButtonListener& hud = KickOff();
        Logic().SetGoalsMaually(2, 1);
        // The session outlives the matches and keeps counting, so requests are compared with the
        // number at the start of the case.
        const int before = session->menuRequests;
        Logic().timePassed = 0.01f;
        Run(3.2);
        EXPECT_EQ(hud.PowerCollectChest->activeSelf(), c.chest);
        EXPECT_EQ(GameConstants::GetMaxPowerCollection(), c.kindsAfter);
        if (c.chest) {
            EXPECT_EQ(hud.powerName->text, c.kindsAfter == 3 ? "Freeze Opponent" : "Shield");
            // The next chest is five levels past the one just reached: 0 + 1 + 5 = 6 in the first
            // case, 5 + 1 + 5 = 11 in the third.
            EXPECT_EQ(GameConstants::GetPowerCollectionLevel(), c.levelBefore + 1 + 5);
            EXPECT_EQ(session->menuRequests, before) << "the summary waits for the chest";
            auto* collect = hud.PowerCollectChest->transform().Find("CollectBtn");
            ASSERT_NE(collect, nullptr);
            ASSERT_TRUE(ui->Tap(*collect->gameObject().GetComponent<engine::Button>()));
            EXPECT_FALSE(hud.PowerCollectChest->activeSelf());
        }
        // Both ways end in a single request: without a chest it came during the 3.2 seconds, with
        // one the tap on CollectBtn brought it.
        EXPECT_EQ(session->menuRequests, before + 1);
        EXPECT_EQ(session->currentState, MenuState::MatchEndMenu);
    }
}

TEST_F(HudTest, OneSummaryPerMatchThreeRealSecondsAfterTheResultWithGameTimeFrozen) {
    struct Case {
        int user, opponent;
        MenuState menu;
        int levelBefore, levelAfter;
    };
    const Case cases[] = {
        {3, 1, MenuState::MatchEndMenu, 1, 2},  // level 2 unlocks no power
        {1, 3, MenuState::LoseSummaryMenu, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        GameConstants::SetLevel(c.levelBefore);
        engine::Time::SetTimeScale(1);
        KickOff();
        Logic().SetGoalsMaually(c.user, c.opponent);
        const int before = session->menuRequests;
        Logic().timePassed = 0.01f;
        // One frame is enough to use up the 0.01 seconds left, so the result falls here and the
        // three-second wait is measured from this point.
        engine.Step(kFrame);
        EXPECT_EQ(Logic().phase(), GameLogic::Phase::Over);
        EXPECT_FALSE(Playing()) << "no goal counts after the result";
        EXPECT_TRUE(Logic().noPowerUse());
        // CountGoal refuses once the match is over, so the score that decided the result stays as
        // it was.
        Goal(true);
        EXPECT_EQ(Logic().playerGoals, c.user) << "a ball rolling in after the whistle";
        Logic().CheckLevelStatus();  // a second request in the same match
        // The two runs reach 2.9 and 3.1 seconds after the result, on either side of the delay;
        // game time keeps its normal scale until the menu is asked for.
        Run(2.9);
        EXPECT_EQ(session->menuRequests, before);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        Run(0.2);
        EXPECT_EQ(session->menuRequests, before + 1) << "one summary only";
        EXPECT_EQ(session->currentState, c.menu);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(GameConstants::GetLevel(), c.levelAfter);
        // A second summary queued by the extra CheckLevelStatus call would have time to arrive
        // here.
        Run(5);
        EXPECT_EQ(session->menuRequests, before + 1);
    }
}

TEST_F(HudTest, ADrawByTheDiagnosticEndIsALoss) {
    KickOff();
    ListenForResults();
    Logic().SetGoalsMaually(1, 1);
    // Ends the match without the extra time that a level score gets when the clock runs out: 1-1
    // counts as a loss straight away.
    Logic().Test_End();
    engine.Step(kFrame);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(lastWin);
    Run(3.1);
    EXPECT_EQ(session->currentState, MenuState::LoseSummaryMenu);
}

TEST_F(HudTest, TimeFreezeHoldsTheClockBlueForTenSeconds) {
    HudButtonListener& hud = KickOff();
    Logic().timePassed = 30;
    Logic().FreezeTimerPower();
    // At 9.9 s the clock still reads exactly 30 in blue; 0.2 s later the ten seconds are over, the
    // text is white and a little time has run off.
    Run(9.9);
    EXPECT_FLOAT_EQ(Logic().timePassed, 30);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{0.45f, 0.8f, 1, 1}));
    Run(0.2);
    EXPECT_TRUE(Logic().calculateTime);
    EXPECT_EQ(hud.timePassedText->color, (engine::Colour{1, 1, 1, 1}));
    EXPECT_LT(Logic().timePassed, 30);
}

TEST_F(HudTest, ButtonsRelayPressAndReleaseLikeAFingerAndFollowPossession) {
    HudButtonListener& hud = KickOff();
    int downs = 0;
    int ups = 0;
    testing_support::ScopedListener down(Events().shootButtonDown, [&] { ++downs; });
    testing_support::ScopedListener up(Events().shootButtonUp, [&] { ++ups; });
    auto* shoot = hud.shootBtn->GetComponent<engine::Button>();
    // The press must raise its event before the finger lifts: downs is checked here, and the
    // release 0.3 s later brings the up event.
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
    // The button went inactive with the goal, so the press is refused and no shot can be charged
    // during the pause.
    EXPECT_FALSE(ui->Press(*shoot));
    EXPECT_FALSE(hud.pauseBtn->activeSelf());
    Events().shootButtonDown.Clear();
    Events().shootButtonUp.Clear();
}

// The tutorial step is set after the load and TurnOnUI is called directly, without waiting for the
// count. The joystick is switched through its component's enabled flag, the buttons through their
// objects, and the pause button is on at every step.
TEST_F(HudTest, KickOffTurnsOnTheControlsTheTutorialStepAllows) {
    using Step = TutorialState;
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
        LoadMatch();
        HudButtonListener& hud = *HudButtonListener::instance();
        session->tutorialState = c.step;
        hud.TurnOnUI();
        EXPECT_TRUE(hud.pauseBtn->activeSelf());
        EXPECT_EQ(hud.myJoyStick->enabled(), c.joystick);
        EXPECT_EQ(hud.shootBtn->activeSelf(), c.shoot);
        EXPECT_EQ(hud.slideBtn->activeSelf(), c.slide);
    }
    session->tutorialState = Step::Idle;
}

// The win, the level it brings and the power kind it unlocks are one saved event: a save that
// refuses any part of it keeps none (a level saved without its kind would never unlock again).
TEST_F(HudTest, AWinAndThePowerKindItUnlocksAreSavedTogetherOrNotAtAll) {
    for (const char* refused : {"", "Level", "MaxPowerCollection", "PowerLevel"}) {
        SCOPED_TRACE(refused);
        testing_support::TempDir dir;
        // Prefs holds a plain pointer to the store, so it is detached before the assignment below
        // destroys the old store, then pointed at the new one before anything is written.
        engine::Prefs::Use(nullptr);
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        GameConstants::SetLevel(0);
        if (*refused != '\0') {
            // The refusal is set up after level 0 has been stored, so only the writes that come
            // with the win can fail.
            ASSERT_TRUE(store_test::RefuseWritesOf(dir / "save.db", refused));
        }
        engine::Time::SetTimeScale(1);
        engine::LogCapture log;
        KickOff();
        Logic().SetGoalsMaually(2, 1);
        Logic().timePassed = 0.01f;
        Run(3.2);
        // A kept win gives level 1, three kinds and the next chest at 6. If any one write is
        // refused, all three values read as before the win: 0, 2 and -1.
        const bool kept = *refused == '\0';
        EXPECT_EQ(GameConstants::GetLevel(), kept ? 1 : 0);
        EXPECT_EQ(GameConstants::GetMaxPowerCollection(), kept ? 3 : 2);
        EXPECT_EQ(GameConstants::GetPowerCollectionLevel(), kept ? 6 : -1);
        // A refused save has to be reported as well as undone, and a good one leaves no problem
        // behind.
        EXPECT_EQ(store->saveProblem().empty(), kept);
    }
}

}  // namespace

namespace {

// Relative luminance and contrast ratio, as readability guidelines measure them.
float Luminance(engine::Colour c) {
    // Turns a stored channel value into linear light: a straight line near black, a power curve
    // above it. The weights below add up to 1, so white gives 1 and black gives 0.
    const auto lin = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

// Running, warning, frozen and decided: each look of the clock reads on its dark panel.
TEST_F(HudTest, TheClockReadsOnItsPanelInEveryLook) {
    HudButtonListener& hud = KickOff();
    // The opponent stands still: a goal of its own would put the match in a goal pause when the
    // clock runs out.
    Logic().enemy->GetComponent<AIControl>()->StopAgent();
    // The clock's back (black at 0.55) over the scoreboard's navy.
    const engine::Colour panel{0.05f * 0.45f, 0.08f * 0.45f, 0.16f * 0.45f, 1};
    // Reads the text colour anew at each call, so one lambda serves each look. The lighter value
    // goes on top whichever it is; white on pure black would give 1.05 / 0.05 = 21. The panel's
    // factor 0.45 is what black at 0.55 lets through.
    const auto contrast = [&] {
        const float a = Luminance(hud.timePassedText->color) + 0.05f;
        const float b = Luminance(panel) + 0.05f;
        return std::max(a, b) / std::min(a, b);
    };
    EXPECT_GE(contrast(), 4.5f) << "running";
    Logic().FreezeTimerPower();
    Run(0.1);
    EXPECT_GE(contrast(), 4.5f) << "frozen";
    // Together with the 0.1 above this passes the ten seconds of the freeze, so the clock runs
    // again before it is set to 5.
    Run(10.2);
    Logic().timePassed = 5;
    Run(0.1);
    EXPECT_GE(contrast(), 4.5f) << "warning";
    // Puts the user ahead, so the clock running out below decides the match instead of starting
    // extra time. The 8.5 seconds cover the pause of five and the count of three.
    Goal(true);
    Run(8.5);
    Logic().timePassed = 0.05f;
    Run(0.5);
    ASSERT_EQ(Logic().phase(), GameLogic::Phase::Over);
    EXPECT_GE(contrast(), 4.5f) << "decided";
}

namespace {

// The user's goal is cheered; one against the user is told with a banner of its own; in a
// match of two people, where every goal is someone's, the neutral one.
TEST_F(HudTest, TheConcedingSideIsNotCheered) {
    struct Case {
        bool twoPlayer, userScores;
        const char* banner;
    };
    for (const Case c :
         {Case{false, true, "goal"}, Case{false, false, "conceded"}, Case{true, false, "goal"}}) {
        SCOPED_TRACE(c.banner);
        // Set before KickOff so that the match is loaded already knowing how many people play.
        session->twoPlayer = c.twoPlayer;
        HudButtonListener& hud = KickOff();
        Goal(c.userScores);
        Events().goalReaction.Raise(c.userScores);
        ASSERT_TRUE(hud.OnGoalSplash->gameObject().activeSelf());
        EXPECT_EQ(hud.OnGoalSplash->sprite,
                  std::string(c.banner) == "goal" ? hud.goalImage : hud.concededImage);
        // If both banners were the same image, the sprite check above would pass whichever was
        // shown.
        EXPECT_NE(hud.goalImage, hud.concededImage);
        session->twoPlayer = false;
    }
}

}  // namespace
