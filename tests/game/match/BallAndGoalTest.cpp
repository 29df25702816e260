// The ball, the goals and the dash contact on a live match.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

class BallAndGoalTest : public PlayFixture {
protected:
    int goals = 0;
    bool lastGoalForUser = false;
    std::uint64_t listener = 0;
    void CountGoals() {
        listener = Events().isGoal.Add([this](bool isPlayerGoal) {
            ++goals;
            lastGoalForUser = isPlayerGoal;
        });
    }
    void TearDown() override {
        Events().isGoal.Remove(listener);
        PlayFixture::TearDown();
    }
    // The opponent's keeper out of the way: frozen at the far post, no collider.
    void OpenTheOpponentsGoal() {
        enemyKeeper->Freeze(false);
        enemyKeeper->transform().SetPosition({8.55f, 0, -1.35f});
        enemyKeeper->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    }
    void Shoot(Vec3 from, Vec3 velocity) {
        PlaceBall(from);
        ball->rb->SetVelocity(velocity);
    }
};

TEST_F(BallAndGoalTest, ABallSeenByTheTriggerAndThenTheNetCountsOnce) {
    KickOff();
    HoldOpponent();
    OpenTheOpponentsGoal();
    CountGoals();
    engine::LogCapture log;
    // Slow enough to be seen inside the trigger volume, then it runs on into the back net.
    Shoot({7.5f, 0.3f, 0.6f}, {7, 0, 0});
    float deepest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step(kFrame);
        deepest = std::max(deepest, BallAt().x);
    }
    EXPECT_EQ(goals, 1);
    EXPECT_TRUE(lastGoalForUser);
    EXPECT_EQ(Logic().playerGoals, 1);
    EXPECT_EQ(Logic().enemyGoals, 0);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Cued(MatchCue::GoalHit), 1) << "the trigger saw it first";
    EXPECT_GT(deepest, 9.8f) << "and the ball did reach the net";

    // The back net counts a ball on its own (one the volume missed), without the volume's cheer.
    ASSERT_TRUE(engine.RunUntil([] { return Playing(); }, 10, kFrame));
    HoldOpponent();
    OpenTheOpponentsGoal();
    logic->enemyGoalTrigger->GetComponent<engine::Collider>()->SetEnabled(false);
    Shoot({8.2f, 0.5f, 0.6f}, {30, 0, 0});
    Run(0.5);
    EXPECT_EQ(Cued(MatchCue::GoalHit), 1) << "no new one";
    EXPECT_EQ(goals, 2);
    EXPECT_EQ(Logic().playerGoals, 2);
}

TEST_F(BallAndGoalTest, ABallInAGoalDuringTheCountdownOrTheGoalPauseIsIgnored) {
    logic = &LoadMatch();
    ball = logic->disc->GetComponent<Disc>();
    hud = HudButtonListener::instance();
    CountGoals();
    Run(1.0);
    ASSERT_FALSE(Playing());
    Shoot({-7.0f, 0.3f, 0.4f}, {-9, 0, 0});
    Run(1.0);
    EXPECT_EQ(goals, 0);
    EXPECT_EQ(Logic().enemyGoals, 0);

    Run(1.2);  // kick-off
    ASSERT_TRUE(Playing());
    Logic().CountGoal(false);  // a goal has just counted
    Shoot({7.5f, 0.3f, 1.2f}, {9, 0, 0});
    Run(1.0);
    EXPECT_EQ(goals, 0);
    EXPECT_EQ(Logic().playerGoals, 0);
}

TEST_F(BallAndGoalTest, AHeldBallRidesAheadAndLagsBehindATurn) {
    KickOff();
    HoldOpponent();
    Place(user->gameObject(), {-2, 0, 0}, 90);
    PlaceBall({-2, 0.22f, 0});
    GiveUserTheBall();
    Run(1.5);
    const Vec3 ahead = BallAt() - UserAt();
    EXPECT_NEAR(engine::Flat(ahead).Length(), 1.6f, 0.02f);
    EXPECT_NEAR(engine::Angle(engine::Flat(ahead), Vec3{1, 0, 0}), 0, 1.0f);
    EXPECT_NEAR(BallAt().y, ball->startYPos, 0.02f);

    // A quarter turn at once: the ball closes only speedToFollow * dt of the gap per frame.
    user->transform().SetRotation(engine::Quat::Euler(0, 0, 0));
    const Vec3 before = BallAt();
    const Vec3 target = Vec3{UserAt().x, ball->startYPos, UserAt().z + 1.6f};
    engine.Step(kFrame);
    const float share = ball->speedToFollow * kFrame;
    const Vec3 expected = before + (target - before) * share;
    EXPECT_NEAR(engine::Distance(engine::Flat(BallAt()), engine::Flat(expected)), 0, 0.01f);
    Run(1.5);
    EXPECT_NEAR(engine::Distance(BallAt(), target), 0, 0.05f) << "settled ahead again";
}

TEST_F(BallAndGoalTest, AHeldBallSpinsOnlyWhileItsHolderSteers) {
    KickOff();
    HoldOpponent();
    Place(user->gameObject(), {-4, 0, 0}, 90);
    PlaceBall({-2.4f, 0.22f, 0});
    GiveUserTheBall();
    engine::Input::SetAxis("Horizontal", 1);
    Run(0.5);
    EXPECT_GT(ball->rb->angularVelocity().Length(), 1.0f);
    engine::Input::SetAxis("Horizontal", 0);
    // The ball reads its holder's steering of the frame before: one frame, then it stops.
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_NEAR(ball->rb->angularVelocity().Length(), 0, 0.05f) << "stops spinning at once";
    Run(0.5);
    EXPECT_NEAR(ball->rb->angularVelocity().Length(), 0, 0.05f);
}

TEST_F(BallAndGoalTest, ADashIntoTheOpponentTakesTheBallBeforeThePossessionRecords) {
    KickOff();
    HoldOpponent();
    // The opponent runs away from the user with the ball ahead of it, out of the user's reach.
    Place(ai->gameObject(), {1, 0, 0}, 90);
    Place(user->gameObject(), {0.05f, 0, 0}, 90);
    PlaceBall({2.6f, 0.22f, 0});
    GiveOpponentTheBall();
    engine::LogCapture log;
    user->DashToEnemy();
    Run(0.4);
    EXPECT_TRUE(log.Contains("PlayerCollider with enemy"));
    EXPECT_TRUE(log.Contains("Should own the ball"));
    EXPECT_EQ(ball->owner.Get(), &user->gameObject()) << "the contact takes the carry";
    EXPECT_EQ(ball->myOwner, Disc::MyOwner::ENEMY) << "the side is left as it was";
    EXPECT_EQ(ai->currState, AIControl::State::dizzy);
}

// Nothing the game can do to the ball takes it out of the arena: not a hard shot into a net,
// not a keeper's clearance of a ball behind it, not a footballer carrying it into the boards
// (the carry moves the ball by hand, so no wall would stop it on its own).
TEST_F(BallAndGoalTest, TheArenaHoldsTheBallWhateverIsDoneToIt) {
    KickOff();
    struct Case {
        const char* what;
        Vec3 userAt;
        float userYaw;
        bool carried;
        Vec3 ballAt, velocity;
    };
    const Case cases[] = {
        {"carried into the end boards from a corner",
         {8.48f, 0, 4.07f},
         90,
         true,
         {8.78f, 0.22f, 4.1f},
         {}},
        {"carried into the end boards beside the goal",
         {8.3f, 0, -2.4f},
         90,
         true,
         {8.7f, 0.22f, -2.4f},
         {}},
        {"carried into the side boards", {2, 0, 4.9f}, 0, true, {2, 0.22f, 5.2f}, {}},
        {"behind the keeper, cleared into its own net",
         {-2, 0, 0},
         90,
         false,
         {8.85f, 0.22f, 0.3f},
         {}},
        {"the hardest shot into the back net", {-2, 0, 0}, 90, false, {7, 0.4f, 0.5f}, {40, 0, 0}},
        {"the hardest shot across into a side net",
         {-2, 0, 0},
         90,
         false,
         {7.5f, 0.4f, -1.2f},
         {30, 0, 30}},
        {"the hardest shot at the back net from outside",
         {-2, 0, 0},
         90,
         false,
         {8.7f, 0.3f, 3.0f},
         {12, 0, -30}},
    };
    constexpr float kHalfLength = 9.0f;  // the end boards' faces
    constexpr float kHalfWidth = 5.5f;   // the side boards' faces
    constexpr float kNetSide = 1.92f;    // the side nets
    constexpr float kNetBack = 10.1f;    // the back nets
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine.RunUntil([] { return Playing(); }, 10, kFrame));
        HoldOpponent();
        Place(ai->gameObject(), {-4, 0, -3}, 0);
        enemyKeeper->transform().SetPosition({8.55f, 0, 0});
        Place(user->gameObject(), c.userAt, c.userYaw);
        PlaceBall(c.ballAt);
        ball->rb->SetVelocity(c.velocity);
        if (c.carried) {
            GiveUserTheBall();
        }
        engine::LogCapture log;
        Vec3 worst{};
        bool outside = false;
        for (int frame = 0; frame < 120 && !outside; ++frame) {
            engine.Step(kFrame);
            const Vec3 p = BallAt();
            const bool inGoal = std::abs(p.z) < kNetSide && std::abs(p.x) < kNetBack;
            outside = std::abs(p.z) > kHalfWidth || (std::abs(p.x) > kHalfLength && !inGoal);
            worst = p;
        }
        EXPECT_FALSE(outside) << "at " << worst.x << ", " << worst.y << ", " << worst.z;
        EXPECT_FALSE(log.Contains("left the arena"));
        ball->NullBallOwner();
    }
}

}  // namespace
