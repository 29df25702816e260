/*
 * Checks delayed and repeating member calls on components: when they run, in what order, how they
 * are cancelled and what ends them. Caller writes a short entry into a shared vector whenever one
 * of its members runs, and the tests compare that vector with the expected entries. Time moves in
 * quarter-second frames, so an entry such as "a0.5" means A ran in the second frame. The table
 * test gives each case an engine of its own, while the others use the fixture's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Writes "<tag><member><game time>" to a log that outlives it, so calls made on a destroyed
// component would show.
struct Caller : Component {
    // Not owned. It has to be set before a scheduled call runs, because Note dereferences it
    // without a check.
    std::vector<std::string>* log = nullptr;
    std::string tag;

    void A() { Note("a"); }
    void B() { Note("b"); }
    void Chain() {  // schedules its follow-up from inside a delayed call
        Note("c");
        Invoke(&Caller::A, 0);
    }
    // Default stream formatting drops trailing zeros, so one second is written as "a1" and not
    // "a1.0"; the expected strings rely on this.
    void Note(const char* member) {
        std::ostringstream s;
        s << tag << member << Time::time();
        log->push_back(s.str());
    }
};
// SubCaller inherits Caller's members while Other has no relation to Caller; the last test uses
// the pair to tell an accepted member from a refused one.
struct SubCaller : Caller {};
struct Other : Component {};

class InvokeTest : public ::testing::Test {
protected:
    Caller& MakeCaller(std::string tag = "") {
        // Reads tag for the object's name, so it must come before the move below.
        auto& c = engine.CreateObject("C" + tag).AddComponent<Caller>();
        c.log = &log;
        c.tag = std::move(tag);
        return c;
    }
    // Frames of a quarter second keep the game times exact.
    void Run(double seconds) { engine.RunFor(seconds, 0.25f); }

    Engine engine;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(InvokeTest, DelaysRatesOrderAndCancelling) {
    using C = Caller;
    struct Case {
        const char* what;
        // Runs before the first frame, while the clock is still at zero.
        std::function<void(Caller&)> atStart;
        std::function<void(Caller&)> afterOneSecond;  // may be empty
        Strings calls;                                // over two seconds
    };
    // Each case covers eight frames. A rate of 0.1 from one second on would fit eleven calls by
    // the end, but five are expected: a frame makes one call at most and missed ones are not
    // caught up.
    const Case cases[] = {
        {"once, in the first frame at or after its delay",
         [](C& c) { c.Invoke(&C::A, 0.5f); },
         {},
         {"a0.5"}},
        {"a zero delay runs in the coming frame", [](C& c) { c.Invoke(&C::A, 0); }, {}, {"a0.25"}},
        {"repeating from its delay at its rate",
         [](C& c) { c.InvokeRepeating(&C::A, 0.5f, 0.5f); },
         {},
         {"a0.5", "a1", "a1.5", "a2"}},
        {"a rate below the frame time still calls once a frame",
         [](C& c) { c.InvokeRepeating(&C::A, 1.0f, 0.1f); },
         {},
         {"a1", "a1.25", "a1.5", "a1.75", "a2"}},
        {"calls due in one frame run in the order they were made",
         [](C& c) {
             c.Invoke(&C::B, 0.5f);
             c.Invoke(&C::A, 0.5f);
             // Scheduled last but due first, so it leads. The two calls due at 0.5 then keep the
             // order in which they were scheduled, B before A.
             c.Invoke(&C::B, 0.25f);
         },
         {},
         {"b0.25", "b0.5", "a0.5"}},
        {"cancelling a member cancels all its calls and only those",
         [](C& c) {
             c.Invoke(&C::A, 0.5f);
             c.InvokeRepeating(&C::A, 0.75f, 0.25f);
             c.Invoke(&C::B, 0.75f);
             c.CancelInvoke(&C::A);
         },
         {},
         {"b0.75"}},
        {"cancelling stops a repeating call between calls",
         [](C& c) { c.InvokeRepeating(&C::A, 0.5f, 0.5f); },
         [](C& c) { c.CancelInvoke(&C::A); },
         {"a0.5", "a1"}},
        {"cancelling all",
         [](C& c) {
             c.Invoke(&C::A, 1.5f);
             c.InvokeRepeating(&C::B, 0.5f, 0.25f);
         },
         [](C& c) { c.CancelInvoke(); },
         {"b0.5", "b0.75", "b1"}},
        {"a call may schedule another, which waits for the next frame",
         [](C& c) { c.Invoke(&C::Chain, 0.5f); },
         {},
         {"c0.5", "a0.75"}},
        {"delays run on game time",
         [](C& c) {
             // Game time stands still for the first four frames, so the call is still waiting when
             // the scale returns to 1. It then runs one frame later, at game time 0.25.
             Time::SetTimeScale(0);
             c.Invoke(&C::A, 0.25f);
         },
         [](C&) { Time::SetTimeScale(1); },
         {"a0.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine fresh;  // its own clock from zero
        // The vector belongs to the fixture and would otherwise carry entries over from the
        // previous case.
        log.clear();
        Caller& caller = fresh.CreateObject("C").AddComponent<Caller>();
        caller.log = &log;
        c.atStart(caller);
        // The frame at one second is part of this run, so a cancellation made afterwards still
        // leaves "a1" or "b1" in the log.
        fresh.RunFor(1.0, 0.25f);
        // Calling an empty std::function throws, and most cases leave this one empty.
        if (c.afterOneSecond) {
            c.afterOneSecond(caller);
        }
        fresh.RunFor(1.0, 0.25f);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(InvokeTest, IsInvokingFollowsTheMemberUntilItsLastCall) {
    Caller& c = MakeCaller();
    c.Invoke(&Caller::A, 0.5f);
    EXPECT_TRUE(c.IsInvoking(&Caller::A));
    EXPECT_FALSE(c.IsInvoking(&Caller::B));
    Run(0.5);
    EXPECT_FALSE(c.IsInvoking(&Caller::A)) << "a single call is spent";

    // The clock already stands at 0.5 here; delays count from the moment of scheduling, not from
    // zero.
    c.InvokeRepeating(&Caller::B, 0, 0.25f);
    Run(1.0);
    EXPECT_TRUE(c.IsInvoking(&Caller::B)) << "a repeating call goes on";
    c.CancelInvoke(&Caller::B);
    // Cancelling takes effect at once, with no frame in between.
    EXPECT_FALSE(c.IsInvoking(&Caller::B));
}

TEST_F(InvokeTest, CallsBelongToTheirComponentAndEndWithIt) {
    Caller& kept = MakeCaller("kept.");
    Caller& cancelled = MakeCaller("cancelled.");
    Caller& objectGone = MakeCaller("objectGone.");
    Caller& componentGone = MakeCaller("componentGone.");
    // All four get the same two calls, so any difference in the log comes from what is cancelled
    // or destroyed below.
    for (Caller* c : {&kept, &cancelled, &objectGone, &componentGone}) {
        c->Invoke(&Caller::A, 0.5f);
        c->InvokeRepeating(&Caller::B, 0.5f, 0.25f);
    }
    cancelled.CancelInvoke(&Caller::A);
    engine.Destroy(objectGone.gameObject());
    // Removes just the component and leaves its object in place, unlike the line above. Neither
    // may log anything, though both had calls due at 0.5.
    engine.Destroy(componentGone);
    Run(0.75);  // the sanitizer build catches a call on a freed component
    // Calls due in the same frame interleave across components in scheduling order: both of kept's
    // come before cancelled's.
    EXPECT_EQ(log, (Strings{"kept.a0.5", "kept.b0.5", "cancelled.b0.5", "kept.b0.75",
                            "cancelled.b0.75"}));
    EXPECT_TRUE(cancelled.IsInvoking(&Caller::B)) << "cancelling one member keeps the other";
}

TEST_F(InvokeTest, TheMemberMustBelongToTheComponent) {
    auto& sub = engine.CreateObject("Sub").AddComponent<SubCaller>();
    sub.log = &log;
    sub.Invoke(&Caller::A, 0);  // a base class's member is the derived component's too

    LogCapture capture;
    auto& other = engine.CreateObject("Other").AddComponent<Other>();
    // This compiles although Other is no Caller, so the mismatch has to be caught at run time, and
    // nothing may be scheduled.
    other.Invoke(&Caller::A, 0);
    EXPECT_TRUE(capture.Contains("not the component"));
    EXPECT_FALSE(other.IsInvoking(&Caller::A));
    // Two frames are enough for both zero-delay calls to come due; the single entry is the one
    // from sub, whose tag is empty.
    Run(0.5);
    EXPECT_EQ(log, Strings{"a0.25"});
}

}  // namespace
