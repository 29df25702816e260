#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

const std::string kExample =
    (std::filesystem::path(__FILE__).parent_path() / "Footballer.controller.json").string();

// Records the animation events that reach its object.
struct Receiver : Component {
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

    void Listen(std::initializer_list<const char*> operations) {
        for (const char* op : operations) {
            DefineOperation(op, [this, name = std::string(op)] {
                calls.push_back(name);
                if (onCall) {
                    onCall(name);
                }
            });
        }
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
};

using Calls = std::vector<std::string>;

class AnimatorTest : public ::testing::Test {
protected:
    // Frames of 1/8 s keep every clock value exact, so "the frame that crosses" is unambiguous.
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
        }
    }

    Engine engine;
    GameObject& player = engine.CreateObject("Player");
    Receiver& receiver = player.AddComponent<Receiver>();
    Animator& animator = player.AddComponent<Animator>();
};

TEST_F(AnimatorTest, EventFiresOnceOnTheFrameThatCrossesItsMoment) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(
        {.name = "Shoot", .length = 1, .events = {{1, "Done"}, {0.4f, "Kick"}, {0, "Windup"}}});
    receiver.Listen({"Windup", "Kick", "Done"});
    animator.SetController(c);

    Frames(3);  // clock 0.375
    EXPECT_EQ(receiver.calls, Calls{"Windup"});
    Frames(1);  // 0.5
    EXPECT_EQ(receiver.calls, (Calls{"Windup", "Kick"}));
    Frames(20);  // the clip holds its last frame
    EXPECT_EQ(receiver.calls, (Calls{"Windup", "Kick", "Done"}));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1);

    // A new play fires them again; one long frame over all three fires each once, in order.
    receiver.calls.clear();
    animator.Play("Shoot");
    animator.speed = 4;
    engine.Step(0.25f);
    EXPECT_EQ(receiver.calls, (Calls{"Windup", "Kick", "Done"}));
    Frames(4);
    EXPECT_EQ(receiver.calls.size(), 3u);
}

TEST_F(AnimatorTest, EventDoesNotFireWhenTheStateIsLeftBeforeItsMoment) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("cancel");
    c->AddState({.name = "Idle", .length = 1, .loop = true});
    c->AddState({.name = "Shoot", .length = 1, .events = {{0.4f, "Kick"}}});
    c->AddState({.name = "Tackle", .length = 0.5f, .events = {{0.75f, "Late"}}});
    c->AddTransition({.from = "Any State",
                      .to = "Idle",
                      .conditions = {{AnimatorConditionMode::Trigger, "cancel"}}});
    c->AddTransition({.from = "Tackle", .to = "Idle", .hasExitTime = true, .exitTime = 0.5f});
    receiver.Listen({"Kick", "Late"});
    animator.SetController(c);

    animator.Play("Shoot");
    Frames(2);
    animator.Play("Idle");
    Frames(16);

    animator.Play("Shoot");
    Frames(2);
    animator.SetTrigger("cancel");
    Frames(16);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // The exit time falls inside a long frame: the state is left right there, the moment after
    // it is never reached, and the rest of the frame plays in the next state.
    animator.Play("Tackle");
    engine.Step(0.2f);  // clock 0.4
    engine.Step(0.2f);  // 0.05 s to the exit at 0.5, 0.15 s of Idle
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_NEAR(animator.normalizedTime(), 0.15f, 1e-5f);
    EXPECT_TRUE(receiver.calls.empty());
}

TEST_F(AnimatorTest, LoopingClipFiresOncePerCycle) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Run", .length = 0.5f, .loop = true, .events = {{0.5f, "Footstep"}}});
    receiver.Listen({"Footstep"});
    animator.SetController(c);

    Frames(2);  // half a cycle
    EXPECT_EQ(receiver.Count("Footstep"), 1);
    Frames(14);  // 2 s in all: four cycles
    EXPECT_EQ(receiver.Count("Footstep"), 4);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 4);

    // One frame that spans two cycles fires twice.
    receiver.calls.clear();
    animator.Play("Run");
    animator.speed = 4;
    engine.Step(0.25f);
    EXPECT_EQ(receiver.Count("Footstep"), 2);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 2);
    EXPECT_FLOAT_EQ(animator.pose().normalizedTime, 0) << "the pose wraps within the clip";
}

TEST_F(AnimatorTest, BoolsAndTriggersDriveTheFootballer) {
    std::string error;
    auto c = AnimatorController::LoadFile(kExample, error);
    ASSERT_TRUE(c) << error;
    receiver.Listen({"Kick", "Footstep"});
    animator.SetController(c);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetBool("running", true);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Run"));
    const AnimatorPose fade = animator.pose();
    EXPECT_EQ(fade.previousState, "Idle");
    EXPECT_NEAR(fade.blend, 0.125f / 0.15f, 1e-5f);
    animator.SetBool("running", false);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // The trigger is consumed by the transition it fired: once the shot ends the footballer
    // goes back to Idle and stays there.
    animator.SetTrigger("shoot");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Shoot"));
    Frames(16);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(receiver.Count("Kick"), 1);

    // "Any State" does not restart the state it is in; the trigger waits for the next chance.
    animator.SetTrigger("shoot");
    Frames(1);
    animator.SetTrigger("shoot");
    Frames(1);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f / 0.8f) << "Shoot was not restarted";
    ASSERT_TRUE(engine.RunUntil([&] { return animator.IsInState("Idle"); }, 2, 0.125f));
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Shoot")) << "the waiting trigger fired";

    // A trigger withdrawn by ResetTrigger fires nothing.
    animator.SetTrigger("shoot");
    animator.ResetTrigger("shoot");
    Frames(16);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsMomentAndCrossFades) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("stop");
    c->AddBool("go");
    c->AddState({.name = "Run", .length = 1, .loop = true});
    c->AddState({.name = "Idle", .length = 1, .loop = true});
    c->AddState({.name = "Shoot", .length = 1});
    c->AddTransition({.from = "Run",
                      .to = "Idle",
                      .conditions = {{AnimatorConditionMode::IfTrue, "stop"}},
                      .hasExitTime = true,
                      .exitTime = 0.5f,
                      .duration = 0.25f});
    c->AddTransition({.from = "Shoot",
                      .to = "Run",
                      .conditions = {{AnimatorConditionMode::IfTrue, "go"}},
                      .hasExitTime = true,
                      .exitTime = 0.5f});
    animator.SetController(c);

    // On a loop an exit time below 1 is checked once per cycle: asked at 0.75, it leaves at 1.5.
    Frames(6);
    animator.SetBool("stop", true);
    Frames(5);
    EXPECT_TRUE(animator.IsInState("Run"));
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
    Frames(1);
    AnimatorPose pose = animator.pose();
    EXPECT_EQ(pose.previousState, "Run");
    EXPECT_FLOAT_EQ(pose.blend, 0.5f);
    EXPECT_FLOAT_EQ(pose.previousNormalizedTime, 0.625f) << "the state left keeps playing";
    Frames(1);
    EXPECT_FALSE(animator.pose().crossFading());

    // A clip that holds its last frame keeps its exit time open once reached.
    animator.Play("Shoot");
    Frames(12);
    EXPECT_TRUE(animator.IsInState("Shoot"));
    animator.SetBool("go", true);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Run"));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesClockTransitionsAndEvents) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("cancel");
    c->AddState({.name = "Shoot", .length = 1, .events = {{0.4f, "Kick"}}});
    c->AddState({.name = "Idle", .length = 1, .loop = true});
    c->AddTransition({.from = "Shoot",
                      .to = "Idle",
                      .conditions = {{AnimatorConditionMode::Trigger, "cancel"}}});
    receiver.Listen({"Kick"});
    animator.SetController(c);

    Frames(2);
    Time::SetTimeScale(0);
    animator.SetTrigger("cancel");
    Frames(20);
    EXPECT_TRUE(animator.IsInState("Shoot"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(receiver.calls.empty());

    // The animator's own speed scales the same clock.
    animator.Play("Shoot");
    animator.speed = 0.5f;
    Frames(2);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.125f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    std::string error;
    animator.SetController(AnimatorController::LoadFile(kExample, error));
    LogCapture log;
    animator.SetBool("sprinting", true);
    animator.SetBool("sprinting", false);
    animator.SetTrigger("sprinting");
    animator.Play("Backflip");
    animator.Play("Backflip");
    EXPECT_FALSE(animator.GetBool("shoot")) << "a trigger is not a bool";
    EXPECT_EQ(log.Count("'sprinting'"), 1);
    EXPECT_EQ(log.Count("'Backflip'"), 1);
    EXPECT_EQ(log.Count("'shoot'"), 1);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 3);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

// Handlers run game code in the middle of the animator's delivery. Each case reacts to the
// first of two events crossed in one frame; the second must not arrive, and nothing may crash.
TEST_F(AnimatorTest, EventHandlerMayDestroyOrReconfigureTheAnimator) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Shoot", .length = 1, .events = {{0.4f, "Kick"}, {0.45f, "Follow"}}});
    c->AddState({.name = "Idle", .length = 1, .loop = true});

    struct Case {
        const char* what;
        std::function<void(GameObject&, Animator&)> react;
    };
    const Case cases[] = {
        {"destroys the object", [](GameObject& go, Animator&) { Destroy(go); }},
        {"destroys the animator", [](GameObject&, Animator& a) { Destroy(a); }},
        {"disables the animator", [](GameObject&, Animator& a) { a.SetEnabled(false); }},
        {"switches state", [](GameObject&, Animator& a) { a.Play("Idle"); }},
        {"swaps the controller", [](GameObject&, Animator& a) { a.SetController(nullptr); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject& go = engine.CreateObject("Striker");
        auto& r = go.AddComponent<Receiver>();
        auto& a = go.AddComponent<Animator>(c);
        const Ref<Receiver> receiverRef(r);
        const Ref<Animator> animatorRef(a);
        r.Listen({"Kick", "Follow"});
        std::vector<std::string> seen;
        r.onCall = [&, react = k.react, goRef = Ref<GameObject>(go)](const std::string& name) {
            seen.push_back(name);
            react(*goRef, *animatorRef);
        };
        Frames(1, 0.25f);
        Frames(2, 0.25f);
        EXPECT_EQ(seen, Calls{"Kick"});
        if (Receiver* alive = receiverRef.Get()) {
            alive->onCall = nullptr;  // `seen` ends with this case
        }
    }
    // Nothing of the dead objects is touched later on.
    Frames(4);
}

}  // namespace
