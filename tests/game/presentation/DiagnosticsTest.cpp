/*
 * Checks three readouts: a frame rate label, a stopwatch and a frame counter. The label is fed
 * samples by hand and then by real engine frames, while the other two run only on engine frames.
 * The time scale is global to engine::Time, so a test that changes it sets it back to 1 before it
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/presentation/FPSCounter.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/StopWatch.h"

namespace {

TEST(DiagnosticsTest, TheFrameRateIsTheMeanOverEachIntervalAndFollowsTheTimeScale) {
    struct Case {
        float frame, timeScale;
        const char* shown;
    };
    // The rate shown is the time scale divided by the frame time: 0.5 / (1/60) gives 30, and a
    // scale of 0 gives 0.
    for (const Case c : {Case{1.0f / 60, 1, "60.00 FPS"}, Case{1.0f / 30, 1, "30.00 FPS"},
                         Case{1.0f / 60, 0.5f, "30.00 FPS"}, Case{1.0f / 60, 0, "0.00 FPS"}}) {
        SCOPED_TRACE(c.shown);
        engine::Engine engine;
        auto& fps = engine.CreateObject("Fps").AddComponent<FPSDisplay>();
        for (int i = 0; i < 40; ++i) {
            fps.Sample(c.frame, c.timeScale);
        }
        EXPECT_EQ(fps.label(), c.shown);
    }
    engine::Engine engine;
    auto& fps = engine.CreateObject("Fps").AddComponent<FPSDisplay>();
    // A zero frame time would add a frame with no duration to the mean, so the sample is dropped
    // and the count stays at 0.
    fps.Sample(0, 1);  // a frame without time is not a rate
    EXPECT_EQ(fps.frames, 0);

    // The overlay's readout counts the frames drawn: a paused game draws on at its rate.
    fps.followTimeScale = false;
    // The same pause that gave 0.00 in the table must now leave the rate at 60.
    engine::Time::SetTimeScale(0);
    engine.RunFor(1, 1.0f / 60);
    EXPECT_EQ(fps.label(), "60.00 FPS");
    engine::Time::SetTimeScale(1);
}

TEST(DiagnosticsTest, TheStopwatchTimesOnRealTimeBetweenItsTwoPresses) {
    engine::Engine engine;
    engine::GameObject& object = engine.CreateObject("Watch");
    auto& startEnd = engine.CreateObject("StartEnd").AddComponent<engine::Text>();
    auto& timer = engine.CreateObject("Timer").AddComponent<engine::Text>();
    auto& watch = object.AddComponent<TestingEnviroment::StopWatch>();
    watch.startEndTxt = startEnd;
    watch.timerTxt = timer;
    engine.Step(0.02f);
    EXPECT_EQ(startEnd.text, "Timer Start");
    EXPECT_EQ(timer.text, "Timer :00:00 ");

    engine::Time::SetTimeScale(0);  // the game's pause does not stop it
    watch.Toggle();
    EXPECT_EQ(startEnd.text, "Timer End");
    engine.RunFor(1.5, 0.02f);
    EXPECT_NEAR(watch.totalSession, 1.5f, 0.03f);
    watch.Toggle();
    EXPECT_EQ(startEnd.text, "Timer Start");
    // Copied, because the component goes on owning the live text that is compared later.
    const std::string stopped = timer.text;
    // Searching backwards from position 0 can only match at the start, so the digits after "1."
    // are left open.
    EXPECT_EQ(stopped.rfind("Timer : 1.", 0), 0u) << stopped;
    engine.RunFor(1, 0.02f);
    EXPECT_EQ(timer.text, stopped) << "stopped, it keeps the last timing";
    engine::Time::SetTimeScale(1);
}

TEST(DiagnosticsTest, TheCounterSamplesTenTimesASecondAndOutlivesSceneLoads) {
    engine::Engine engine;
    engine.scenes().Register("Next", [](engine::Engine&) {});
    auto& counter = engine.CreateObject("Counter").AddComponent<FPSCounter>();
    engine.RunFor(0.5, 1.0f / 50);
    EXPECT_NEAR(counter.count, 50, 0.5f);
    // The handle would read empty if the scene load had destroyed the counter.
    engine::Ref<FPSCounter> kept(counter);
    engine.scenes().LoadScene("Next");
    EXPECT_TRUE(kept);
}

}  // namespace
