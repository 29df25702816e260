/*
 * Checks how an event delivers when its list or its listeners change in the middle of a raise. A
 * test loads one listener with others to remove, destroy or add, and that listener's handler
 * carries this out while the raise is under way. The component tests share one global event, which
 * the fixture clears after each of them. The received counters then show who was called.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {

// Global so that a handler can change the list from inside a delivery.
Event<bool> gGoal;

struct Listener : Component {
    int received = 0;
    std::vector<Listener*> toUnsubscribe;
    std::vector<Listener*> toDestroy;
    Listener* toSubscribe = nullptr;

    void OnGoal(bool) {
        ++received;
        for (Listener* other : toUnsubscribe) {
            gGoal.Remove(other, &Listener::OnGoal);
        }
        for (Listener* other : toDestroy) {
            // Stands in for an object that is gone before its turn comes.
            Engine::Current().Destroy(other->gameObject());
        }
        if (toSubscribe != nullptr) {
            gGoal.Add(toSubscribe, &Listener::OnGoal);
        }
    }
    // Adds 100 rather than 1, so the total tells which of the two handlers ran.
    void OnOther(bool) { received += 100; }
};

class EventTest : public ::testing::Test {
protected:
    // The event outlives each test's engine, so entries left behind would refer to components that
    // are gone. TearDown runs before the engine member is destroyed.
    void TearDown() override { gGoal.Clear(); }
    Listener& Make() { return engine.CreateObject().AddComponent<Listener>(); }
    Engine engine;
};

TEST_F(EventTest, DeliveryFollowsTheSnapshotTakenWhenRaised) {
    struct Case {
        const char* name;
        int firstAction;  // 0 unsubscribe second, 1 subscribe third
        int secondExpected;
        int thirdExpected;
        int thirdOnNextRaise;
    };
    const Case cases[] = {
        {"unsubscribing a later listener still lets it receive this raise", 0, 1, 0, 0},
        {"a listener added during delivery waits for the next raise", 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listener& a = Make();
        Listener& b = Make();
        Listener& third = Make();
        gGoal.Add(&a, &Listener::OnGoal);
        gGoal.Add(&b, &Listener::OnGoal);
        if (c.firstAction == 0) {
            a.toUnsubscribe = {&b};
        } else {
            a.toSubscribe = &third;
        }
        gGoal.Raise(true);
        EXPECT_EQ(b.received, c.secondExpected);
        EXPECT_EQ(third.received, c.thirdExpected);
        // Without this reset the second raise would repeat the action, for example adding the
        // third listener twice. Zeroing its counter makes the last check cover the second raise
        // alone.
        a.toSubscribe = nullptr;
        a.toUnsubscribe.clear();
        third.received = 0;
        gGoal.Raise(true);
        EXPECT_EQ(third.received, c.thirdOnNextRaise);
        gGoal.Clear();
    }
}

TEST_F(EventTest, AListenerDestroyedEarlierInTheSameDeliveryIsNotCalled) {
    Listener& a = Make();
    Listener& b = Make();
    gGoal.Add(&a, &Listener::OnGoal);
    gGoal.Add(&b, &Listener::OnGoal);
    a.toDestroy = {&b};
    // Relies on delivery in the order of adding, so a acts before b's turn. No Step runs in
    // between, so b must be skipped while its destruction is still pending.
    gGoal.Raise(true);
    EXPECT_EQ(a.received, 1);
    EXPECT_EQ(b.received, 0);
}

TEST_F(EventTest, RemoveTakesExactlyTheMatchingHandler) {
    Listener& a = Make();
    Listener& b = Make();
    gGoal.Add(&a, &Listener::OnGoal);
    gGoal.Add(&a, &Listener::OnOther);
    gGoal.Add(&b, &Listener::OnGoal);
    gGoal.Remove(&a, &Listener::OnGoal);
    gGoal.Remove(&b, &Listener::OnOther);  // never added: no effect
    gGoal.Raise(false);
    // Exactly 100 means OnGoal was removed and OnOther kept. Three entries less one leaves two,
    // since the mismatched removal for b takes nothing.
    EXPECT_EQ(a.received, 100);
    EXPECT_EQ(b.received, 1);
    EXPECT_EQ(gGoal.Count(), 2u);
}

TEST_F(EventTest, ListenerOfADestroyedObjectIsSkipped) {
    Listener& a = Make();
    Listener& b = Make();
    gGoal.Add(&a, &Listener::OnGoal);
    gGoal.Add(&b, &Listener::OnGoal);
    Ref<Listener> bRef(b);
    engine.Destroy(b.gameObject());
    engine.Step(0.02f);  // b is gone, but its entry was never removed
    // Makes sure b is really gone, or the raise below would prove nothing.
    ASSERT_FALSE(bRef);
    gGoal.Raise(true);  // must not touch freed memory (the sanitizer build checks)
    EXPECT_EQ(a.received, 1);
}

TEST_F(EventTest, FreeHandlersAreRemovedByToken) {
    int calls = 0;
    Event<> ev;
    // The token is the way to name this handler later, as there is no object and method pair to
    // match.
    const auto token = ev.Add([&] { ++calls; });
    ev.Raise();
    ev.Remove(token);
    ev.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
