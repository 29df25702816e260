/*
 * Runs coroutines on a component against the engine's clocks and checks when each kind of wait
 * ends. Waiter's routines leave marks or counts behind; a test starts them, lets the engine run
 * for a stretch, changes the time scale, a hold or the object's state, and looks at what was
 * added. Game time and fixed steps stop at scale zero and under a hold, while real time goes on.
 * The last test covers what ends a routine and what does not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Each routine records its progress in a field, since a test cannot look inside a suspended
// coroutine.
struct Waiter : Component {
    std::vector<double> gameMarks;
    std::vector<double> realMarks;
    int fixedSteps = 0;
    bool flag = false;
    bool untilDone = false;

    Routine GameClock() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds(1);
            // Stores the clock's reading and not just a count, so that the length of each wait can
            // be measured.
            gameMarks.push_back(Time::time());
        }
    }
    Routine RealClock() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSecondsRealtime(1);
            realMarks.push_back(Time::unscaledTime());
        }
    }
    Routine Fixed() {
        for (;;) {
            co_await NextFixedStep();
            ++fixedSteps;
        }
    }
    Routine Until() {
        // The condition reads flag through this, so the routine must not be resumed once the
        // component is gone.
        co_await WaitUntil([this] { return flag; });
        untilDone = true;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Waiter& MakeWaiter() { return engine.CreateObject("W").AddComponent<Waiter>(); }
    Engine engine;
};

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.GameClock());
    w.StartCoroutine(w.RealClock());
    // 1.5 s lies between the first wait's end at 1 s and the second's at 2 s, so each clock has
    // exactly one mark.
    engine.RunFor(1.5);
    ASSERT_EQ(w.gameMarks.size(), 1u);
    ASSERT_EQ(w.realMarks.size(), 1u);

    Time::SetTimeScale(0);
    engine.RunFor(3.0);
    EXPECT_EQ(w.gameMarks.size(), 1u) << "game time stands still";
    EXPECT_EQ(w.realMarks.size(), 3u) << "real time runs on";

    Time::SetTimeScale(1);
    engine.RunFor(2.0);
    ASSERT_EQ(w.gameMarks.size(), 3u);
    // A wait can only end on a frame, so a gap may be off by one frame of 1/60 s. The first gap
    // spans the frozen stretch and still measures one second of game time.
    EXPECT_NEAR(w.gameMarks[1] - w.gameMarks[0], 1.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(w.gameMarks[2] - w.gameMarks[1], 1.0, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, FixedStepWaitsFollowThePhysicsClock) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Fixed());
    engine.RunFor(1.0);
    // One step either way is allowed for where the run begins and ends.
    EXPECT_NEAR(w.fixedSteps, 50, 1);
    Time::SetTimeScale(0);
    const int before = w.fixedSteps;
    engine.RunFor(1.0);
    EXPECT_EQ(w.fixedSteps, before);
}

// A hold stops game time whatever scale the game sets meanwhile; each holder frees its own.
TEST_F(RoutineTest, AHoldStopsGameTimeUntilEveryHolderReleases) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Fixed());
    w.StartCoroutine(w.RealClock());
    engine.RunFor(0.5);
    // Held twice, so that releasing once must not be enough to let time go on.
    Time::Hold();
    Time::Hold();
    Time::SetTimeScale(2);  // what the game sets under the hold applies after it
    const double held = Time::time();
    const int steps = w.fixedSteps;
    engine.RunFor(1.5);
    EXPECT_DOUBLE_EQ(Time::time(), held);
    EXPECT_EQ(w.fixedSteps, steps);
    EXPECT_FALSE(w.realMarks.empty()) << "real time runs on";
    Time::Release();
    engine.RunFor(0.5);
    EXPECT_DOUBLE_EQ(Time::time(), held) << "one holder is left";
    Time::Release();
    Time::Release();  // one too many does nothing
    EXPECT_FALSE(Time::held());
    engine.RunFor(0.5);
    // 0.5 s of real time at scale 2 gives 1.0 s of game time, so the scale set under the hold has
    // now taken effect.
    EXPECT_NEAR(Time::time() - held, 1.0, 0.05);
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, RoutinesStopOnDeactivationAndDestructionButNotOnDisable) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Until());
    w.SetEnabled(false);
    w.flag = true;
    engine.Step(0.02f);
    EXPECT_TRUE(w.untilDone) << "a disabled component's routine keeps running";

    w.untilDone = false;
    w.flag = false;
    w.StartCoroutine(w.Until());
    w.gameObject().SetActive(false);
    // Switched back on before any frame runs: the routine is expected to end at the deactivation
    // itself, and activation does not bring it back.
    w.gameObject().SetActive(true);
    w.flag = true;
    engine.Step(0.02f);
    EXPECT_FALSE(w.untilDone) << "deactivation stopped it";

    w.flag = false;
    w.StartCoroutine(w.GameClock());
    engine.Destroy(w.gameObject());
    engine.RunFor(2.0);  // the sanitizer build catches a resumed routine of a dead component
    EXPECT_EQ(engine.ObjectCount(), 0u);

    LogCapture log;
    Waiter& hidden = MakeWaiter();
    hidden.gameObject().SetActive(false);
    // Zero stands for no routine started: an inactive object refuses it and logs why.
    EXPECT_EQ(hidden.StartCoroutine(hidden.Until()), 0u);
    EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace
