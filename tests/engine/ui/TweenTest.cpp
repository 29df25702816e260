/*
 * Runs tweens on a simulated engine clock and checks the values they leave on objects at chosen
 * moments. The fixture tests start a tween, advance the engine in frames of kFrame and read scale,
 * position or colour back, so each expected value depends on the sum of the RunFor calls before
 * it. The easing curves are evaluated directly, without a clock, and the last test starts a tween
 * on a bare engine, which refuses it with a log line.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class TweenTest : public ui_test::UiFixture {
protected:
    // Declaration order matters: rect is initialised from panel, and both need the UiFixture base,
    // which is constructed first.
    GameObject& panel = MakeImage("Panel", Anchor::Center, {400, 300}).gameObject();
    RectTransform& rect = RectTransform::Of(panel);
};

// The pause menu animates at time scale 0; game-time tweens wait for the game.
TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    int done = 0;
    Tween::Scale(panel, 2, 0.5f).SetUnscaledTime().OnComplete([&] { ++done; });
    Image& dimmer = MakeImage("Dimmer", Anchor::Center, {10, 10});
    Tween::Alpha(dimmer, 0, 0.5f);
    Time::SetTimeScale(0);

    engine.RunFor(0.25, kFrame);
    EXPECT_NEAR(panel.transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(dimmer.color.a, 1);
    engine.RunFor(0.25, kFrame);
    EXPECT_EQ(panel.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::IsTweening(panel));
    EXPECT_EQ(dimmer.color.a, 1);

    Time::SetTimeScale(1);
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(dimmer.color.a, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayEaseAndLoops) {
    // Yoyo twice: out and back, ending where it began.
    int done = 0;
    Tween::Move(rect, {100, 0}, 1).SetLoops(2, LoopType::Yoyo).SetDelay(0.5f).OnComplete([&] {
        ++done;
    });
    const float expected[] = {0, 50, 100, 50, 0};  // at 0.5 s steps after the delay
    // Uses up the delay, so the first pass of the loop reads the start value 0 and the later ones
    // fall 0.5, 1, 1.5 and 2 s into the two one-second plays.
    engine.RunFor(0.5, kFrame);
    for (float x : expected) {
        EXPECT_NEAR(rect.anchoredPosition.x, x, 0.05f);
        engine.RunFor(0.5, kFrame);
    }
    EXPECT_EQ(done, 1);

    // Restarting without end, eased: each play starts again from 0.
    const TweenHandle looping = Tween::Move(rect, {0, 200}, 1).SetLoops(-1).SetEase(Ease::OutQuad);
    engine.RunFor(3.5, kFrame);
    // 3.5 s is three whole plays and half of a fourth; OutQuad at 0.5 gives 0.75, hence 150.
    EXPECT_NEAR(rect.anchoredPosition.y, 200 * 0.75f, 0.5f);
    EXPECT_TRUE(looping.IsActive());
    // The tween was started on the RectTransform, yet killing by its game object stops it.
    Tween::Kill(panel);
    EXPECT_FALSE(looping.IsActive());
    const float stopped = rect.anchoredPosition.y;
    engine.RunFor(0.3, kFrame);
    EXPECT_EQ(rect.anchoredPosition.y, stopped);
}

TEST(TweenEase, CurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutSine, Ease::OutBounce}) {
        EXPECT_NEAR(Tween::Evaluate(e, 0), 0, 1e-6f);
        EXPECT_NEAR(Tween::Evaluate(e, 1), 1, 1e-6f);
    }
    EXPECT_NEAR(Tween::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Tween::Evaluate(Ease::InOutSine, 0.25f), (1 - std::cos(kPi / 4)) / 2, 1e-6f);
    EXPECT_NEAR(Tween::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(Tween::Evaluate(Ease::OutBack, 0.7f), 1.05f);  // the overshoot
    // The bounce touches the end value at the first landing and dips back below it.
    EXPECT_NEAR(Tween::Evaluate(Ease::OutBounce, 1 / 2.75f), 1, 1e-5f);
    EXPECT_NEAR(Tween::Evaluate(Ease::OutBounce, 1.5f / 2.75f), 0.75f, 1e-5f);
}

TEST_F(TweenTest, TweenOnADestroyedObjectStopsQuietly) {
    bool completed = false;
    Tween::Scale(panel, 3, 1).SetLoops(-1, LoopType::Yoyo);
    Tween::Move(rect, {0, 50}, 1).OnComplete([&] { completed = true; });
    float seen = 0;
    Tween::Value(*panel.GetComponent<Image>(), 0, 1, 1, [&](float v) { seen = v; });
    engine.RunFor(0.5, kFrame);
    EXPECT_GT(seen, 0.4f);
    engine.Destroy(panel);
    engine.RunFor(1, kFrame);
    EXPECT_FALSE(completed);
    EXPECT_EQ(ui.tweens().Count(), 0u);
    // Left running, the value tween would have reached 1 by now; staying near 0.5 shows that its
    // callback stopped with the object.
    EXPECT_LT(seen, 0.6f);
}

TEST(TweenWithoutSystem, ReportsAndDoesNothing) {
    Engine engine;
    GameObject& o = engine.CreateObject();
    LogCapture log;
    TweenHandle h = Tween::Scale(o, 2, 1).SetDelay(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log.Contains("needs a UISystem"));
}

}  // namespace
