/*
 * Runs small scenes through the physics world and compares the outcome with hand-worked mechanics
 * or with the contacts a ContactLog has counted. Step counts stand for exact times: at 0.02 s
 * each, 50 steps are one second and 5 m/s is 0.1 m per step. The usual path is to build objects,
 * let them settle where needed, act on a body or its transform, step, and read the result back.
 * The tests go from motion laws through moves by hand and walls to contact events, including
 * handlers that destroy or switch off things while contacts are being reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// ---------------------------------------------------------------- motion laws

struct DragCase {
    float drag;
};

class DragLaw : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Both surfaces are without friction, so drag alone slows the ball and its speed can be predicted
// step by step.
TEST_P(DragLaw, ImpulseOnFrictionlessFloorTravelsAsTheDragLawPredicts) {
    Floor(0.0f);
    GameObject& ball = Ball("Ball", {0, 0.11f, 0});
    ball.GetComponent<SphereCollider>()->SetFriction(0.0f);
    Rigidbody& rb = Body(ball);
    rb.SetDrag(GetParam().drag);
    Steps(5);  // settle on the floor
    const Vec3 start = rb.position();

    const float v0 = 5.0f;
    rb.AddForce({v0 * rb.mass(), 0, 0}, ForceMode::Impulse);
    const int n = 100;
    Steps(n);

    // Per step: v *= 1 / (1 + drag dt), then x += v dt.
    const double f = 1.0 / (1.0 + GetParam().drag * kDt);
    // With drag 3, f is 1 / 1.06, so after 100 steps the speed is about 0.015 m/s and the distance
    // 1.66 m; with no drag f is 1 and the ball covers 10 m.
    double v = v0;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        v *= f;
        x += v * kDt;
    }
    EXPECT_NEAR(rb.velocity().x, v, 1e-3 * v0);
    EXPECT_NEAR(rb.position().x - start.x, x, 0.005 * x);
    EXPECT_NEAR(rb.position().z, start.z, 1e-3);
    EXPECT_NEAR(rb.position().y, start.y, 0.01) << "stays on the floor";
    EXPECT_NEAR(ball.transform().position().x, rb.position().x, 1e-5) << "pose written back";
}

INSTANTIATE_TEST_SUITE_P(Drag, DragLaw,
                         ::testing::Values(DragCase{0}, DragCase{0.5f}, DragCase{3}));

struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedDv;  // for a push of 2 along x
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Gravity is off and nothing is within reach at 10 m up, so the push accounts for the whole change
// in velocity.
TEST_P(ForceModes, OneStepChangesVelocityAsTheModeMeans) {
    GameObject& ball = Ball("Ball", {0, 10, 0}, 0.5f, GetParam().mass, false);
    Rigidbody& rb = Body(ball);
    Steps(1);
    rb.AddForce({2, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedDv, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-6f);
}

// VelocityChange gives 2 at each mass. Impulse divides by the mass, 2 / 4 = 0.5. Force also takes
// the step time, 2 / 4 x 0.02 = 0.01, and Acceleration takes the time but not the mass, 2 x 0.02 =
// 0.04.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::VelocityChange, 0.1f, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 1.0f, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 80.0f, 2.0f},
                                           ForceCase{ForceMode::Impulse, 4.0f, 0.5f},
                                           ForceCase{ForceMode::Force, 4.0f, 2.0f / 4.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 80.0f,
                                                     2.0f * 0.02f}));

TEST_F(PhysicsTest, VelocityChangeIsImmediateAndExact) {
    Rigidbody& rb = Body(Ball("Ball", {0, 10, 0}, 0.5f, 37.0f, false));
    rb.SetVelocity({1, 0, 0});
    rb.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    // Read back without a step in between; the mass of 37 must leave no trace, hence the exact
    // comparison.
    EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 3}));
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesFollowsItsTransformAndMovesAgainWhenDynamic) {
    GameObject& go = Ball("Keeper", {0, 5, 0}, 0.5f, 2.0f);
    Rigidbody& rb = Body(go);
    Steps(5);
    ASSERT_LT(rb.velocity().y, -0.5f) << "falls while dynamic";

    rb.SetKinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3{}) << "switching on stops it";
    const Vec3 held = rb.position();
    rb.AddForce({100, 0, 0}, ForceMode::Impulse);
    rb.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(Distance(rb.position(), held), 0, 1e-5f) << "no gravity, no forces";

    go.transform().SetPosition(held + Vec3{1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.position().x, held.x + 1, 1e-5f) << "follows its transform";
    // One metre within a step of 0.02 s is 50 m/s.
    EXPECT_NEAR(rb.velocity().x, 1.0f / kDt, 1e-2f) << "as motion, not as a jump";

    rb.SetKinematic(false);
    rb.AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(5);
    // Just the new push: the 5 given along z while kinematic was dropped, not stored up, or this
    // would be 7.
    EXPECT_NEAR(rb.velocity().z, 2, 1e-4f);
    EXPECT_LT(rb.position().y, held.y - 0.01f) << "falls again";
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesAndMovePositionMovesIt) {
    Floor();
    GameObject& keeper = Box("Keeper", {0, 1, 0}, {1, 2, 1});
    Rigidbody& k = keeper.AddComponent<Rigidbody>();
    k.SetKinematic(true);
    GameObject& ball = Ball("Ball", {1.0f, 0.11f, 0});
    Steps(2);
    for (int i = 1; i <= 25; ++i) {
        // Each call sets the target for the next step: 0.04 m at a time is 2 m/s, ending at x = 1
        // after 25 steps.
        k.MovePosition({0.04f * static_cast<float>(i), 1, 0});
        Steps(1);
    }
    EXPECT_NEAR(keeper.transform().position().x, 1.0f, 1e-4f) << "transform follows the move";
    // The box is 1 m wide, so its face ends at x = 1.5, and the ball's centre has to be beyond it.
    EXPECT_GT(ball.transform().position().x, 1.5f) << "the ball was pushed out of the way";
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUpright) {
    Floor();
    for (bool freeze : {true, false}) {
        GameObject& player = engine.CreateObject(freeze ? "Upright" : "Free");
        // The two capsules share the floor and start 5 m apart, so neither disturbs the other. The
        // centre at 0.9 is half of the 1.8 m height.
        player.transform().SetPosition({freeze ? 0.0f : 5.0f, 0.9f, 0});
        player.AddComponent<CapsuleCollider>(0.3f, 1.8f);
        Rigidbody& rb = player.AddComponent<Rigidbody>();
        rb.SetMass(70);
        rb.SetFreezeRotation(freeze);
        Steps(2);
        // 300 / 70 gives about 4.3 m/s, and acting 0.8 m above the centre the push also tries to
        // turn the body.
        rb.AddForceAtPosition({300, 0, 0}, player.transform().position() + Vec3{0, 0.8f, 0},
                              ForceMode::Impulse);
        Steps(30);
        const float tilt = Angle(player.transform().up(), Vec3::Up());
        if (freeze) {
            EXPECT_LT(tilt, 0.01f);
            EXPECT_GT(rb.velocity().x, 0.5f) << "still pushed along";
        } else {
            EXPECT_GT(tilt, 10.0f) << "a free capsule topples";
        }
    }
}

TEST_F(PhysicsTest, ChildCollidersArePartOfTheBodyAbove) {
    Floor();
    GameObject& root = engine.CreateObject("Root");
    root.transform().SetPosition({0, 3, 0});
    GameObject& foot = engine.CreateObject("Foot");
    foot.transform().SetParent(&root.transform(), false);
    foot.transform().SetLocalPosition({0, -1, 0});
    // The collider is there before the body is, and sits on the child; the attachment has to be
    // found up the hierarchy all the same.
    auto& sphere = foot.AddComponent<SphereCollider>(0.5f);
    auto& log = root.AddComponent<ContactLog>();
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetFreezeRotation(true);

    EXPECT_EQ(sphere.attachedRigidbody(), &rb);
    Steps(150);
    // The sphere rests with its centre at its radius, 0.5, and the root is 1 m above that: 1.5.
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.02f) << "rests on its child's sphere";
    EXPECT_NEAR(rb.worldCenterOfMass().y, 0.5f, 0.02f) << "centre of mass at the sphere";
    EXPECT_EQ(log.collisions, 1) << "the body's object hears about its child's contact";
}

TEST_F(PhysicsTest, ABodyOfSeveralCollidersSlidingOnTheFloorTouchesItOnce) {
    Floor(0.1f);
    GameObject& player = engine.CreateObject("Player");
    player.transform().SetPosition({0, 1.0f, 0});
    // Object at 1.0, centre 0.1 lower, half height 0.9: the capsule just stands on the floor. The
    // arm added below has its underside at 1.3 - 0.3 = 1.0, so it stays clear of the floor.
    player.AddComponent<CapsuleCollider>(0.3f, 1.8f).SetCenter({0, -0.1f, 0});
    GameObject& arm = engine.CreateObject("Arm");
    arm.transform().SetParent(&player.transform(), false);
    arm.transform().SetLocalPosition({0.4f, 0.3f, 0});
    arm.AddComponent<BoxCollider>(Vec3{0.2f, 0.6f, 0.2f});
    auto& log = player.AddComponent<ContactLog>();
    Rigidbody& rb = player.AddComponent<Rigidbody>();
    rb.SetMass(70);
    rb.SetFreezeRotation(true);
    Steps(50);
    for (int i = 0; i < 200; ++i) {
        // Friction would slow the slide, so the speed is set anew before each step. Keeping the
        // current y leaves gravity and the floor contact to the simulation.
        rb.SetVelocity({3, rb.velocity().y, 1});
        Steps(1);
    }
    EXPECT_GT(player.transform().position().x, 10.0f);
    // One Enter for the first touch: neither the 4 s of sliding nor the arm touching its own
    // body's capsule adds another.
    EXPECT_EQ(log.collisions, 1);
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
    Rigidbody& rb = Body(Ball("Ball", {0, 5, 0}));
    engine.time().timeScale = 0;
    Steps(20);
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_EQ(rb.position(), (Vec3{0, 5, 0}));
    engine.time().timeScale = 1;
    Steps(5);
    // Five, not 25: the twenty frames spent paused are not made up afterwards.
    EXPECT_EQ(world.stepCount(), 5u);
    EXPECT_LT(rb.position().y, 5.0f);
}

// ---------------------------------------------------------------- hand moves

TEST_F(PhysicsTest, MovingTransformsByHandTeleportsBodiesAndStaticColliders) {
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false);
    Rigidbody& rb = Body(ball);
    rb.SetVelocity({1, 0, 0});
    Steps(1);
    ball.transform().SetPosition({10, 2, 0});
    Steps(1);
    // Unlike a kinematic body, a dynamic one takes no speed from the jump: it goes on from x = 10
    // at its own 1 m/s, 0.02 m in this step.
    EXPECT_NEAR(rb.position().x, 10 + 1 * kDt, 1e-4f) << "teleported, then moved on";
    EXPECT_NEAR(rb.position().y, 2, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f) << "velocity kept";

    GameObject& wall = Box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    wall.transform().SetPosition({0, 0, 8});
    Steps(1);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f) << "the static wall moved with its transform";
}

// ---------------------------------------------------------------- walls

struct WallCase {
    const char* name;
    float speed;
    float thickness;
    bool colliderOn;
};

class BallAgainstWall : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

// Fifty steps are one second, time for 10 m at the slower speed, so a ball that meets nothing ends
// well past 3.5.
TEST_P(BallAgainstWall, StopsAtASolidWallAndPassesOneWhoseColliderIsOff) {
    const WallCase& c = GetParam();
    GameObject& wall = Box("Wall", {3, 0, 0}, {c.thickness, 4, 4});
    wall.GetComponent<BoxCollider>()->SetEnabled(c.colliderOn);
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.11f, 0.43f, false);
    Body(ball).SetVelocity({c.speed, 0, 0});
    Steps(50);
    if (c.colliderOn) {
        EXPECT_LT(ball.transform().position().x, 3.0f) << "bounced back, never through";
    } else {
        EXPECT_GT(ball.transform().position().x, 3.5f) << "went through";
    }
}

// The last case moves 1.2 m per step against a post 0.1 m thick: checked just at the end of steps,
// the ball could jump over it.
INSTANTIATE_TEST_SUITE_P(Walls, BallAgainstWall,
                         ::testing::Values(WallCase{"SolidWall", 10, 0.3f, true},
                                           WallCase{"ColliderOff", 10, 0.3f, false},
                                           WallCase{"FastBallThinPost", 60, 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FastBallBouncesOffAThinPostAsItsBouncinessSays) {
    GameObject& post = Box("Post", {3, 0, 0}, {0.12f, 2.4f, 0.12f});
    post.GetComponent<Collider>()->SetBounciness(0.8f);
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.11f, 0.43f, false);
    ball.GetComponent<Collider>()->SetBounciness(0.8f);
    Body(ball).SetVelocity({40, 0, 0});  // 0.8 m per step, far more than the post is thick
    Steps(10);
    // 0.8 x 40 back, within what the fast-body contact resolves.
    EXPECT_NEAR(Body(ball).velocity().x, -32, 4);
    // Contact comes when the centre is at 2.83, in the fourth step; six more at about 0.64 m each
    // carry the ball back past its start.
    EXPECT_LT(ball.transform().position().x, 0.0f);
}

// ---------------------------------------------------------------- contact events

TEST_F(PhysicsTest, TriggerReportsOneEnterToEveryComponentOfBothObjects) {
    Floor(0.0f);
    GameObject& zone = Box("Zone", {5, 1, 0}, {2, 2, 2}, true);
    zone.SetTag("GoalZone");
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0.11f, 0});
    ball.SetTag("Ball");
    ball.GetComponent<SphereCollider>()->SetFriction(0.0f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    // A second log on the same object, to show that each component gets the event and not just the
    // first one found.
    auto& ballLog2 = ball.AddComponent<ContactLog>();
    Steps(2);
    Body(ball).SetVelocity({5, 0, 0});
    Steps(150);  // three seconds: through the zone and out the other side

    ASSERT_GT(ball.transform().position().x, 7.0f);
    EXPECT_EQ(zoneLog.triggers, 1);
    EXPECT_EQ(ballLog.triggers, 1);
    EXPECT_EQ(ballLog2.triggers, 1);
    EXPECT_EQ(zoneLog.collisions, 0) << "a trigger pair is never a collision";
    ASSERT_EQ(zoneLog.seen.size(), 1u);
    EXPECT_EQ(zoneLog.seen[0].gameObject.Get(), &ball);
    EXPECT_EQ(zoneLog.seen[0].tag, "Ball");
    EXPECT_EQ(zoneLog.seen[0].collider.Get(), ball.GetComponent<SphereCollider>());
    // The ball's log also holds its contact with the floor, so the zone's entry is looked up by
    // tag, not by index.
    const auto zoneSeen = std::find_if(ballLog.seen.begin(), ballLog.seen.end(),
                                       [](const Collision& c) { return c.tag == "GoalZone"; });
    EXPECT_NE(zoneSeen, ballLog.seen.end());
    // Relative velocity is the other object's minus the receiver's: 5 - 0 as the zone sees the
    // ball.
    EXPECT_NEAR(zoneLog.seen[0].relativeVelocity.x, 5, 0.05f);
    EXPECT_EQ(ballLog.collisions, 1) << "the floor, once, though the ball rolls on it throughout";
}

TEST_F(PhysicsTest, CollisionTellsEachSideAboutTheOther) {
    GameObject& wall = Box("Wall", {3, 0, 0}, {0.4f, 4, 4});
    wall.SetLayer(Layers::kEnemy);
    auto& wallLog = wall.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.11f, 0.43f, false);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Body(ball).SetVelocity({6, 0, 0});
    Steps(40);
    ASSERT_EQ(ballLog.collisions, 1);
    ASSERT_EQ(wallLog.collisions, 1);
    const Collision& toBall = ballLog.seen[0];
    EXPECT_EQ(toBall.gameObject.Get(), &wall);
    EXPECT_EQ(toBall.layer, Layers::kEnemy);
    EXPECT_NEAR(toBall.point.x, 2.8f, 0.05f);
    EXPECT_NEAR(toBall.normal.x, -1, 1e-3f) << "points at the receiver";
    // 0 - 6, taken from before the bounce; afterwards the ball would be moving away.
    EXPECT_NEAR(toBall.relativeVelocity.x, -6, 0.05f) << "the wall as the ball sees it";
    EXPECT_NEAR(wallLog.seen[0].normal.x, 1, 1e-3f);
    EXPECT_NEAR(wallLog.seen[0].relativeVelocity.x, 6, 0.05f);
}

struct StaticPairCase {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
};

class StaticPairs : public PhysicsTest, public ::testing::WithParamInterface<StaticPairCase> {};

TEST_P(StaticPairs, TwoStaticCollidersNeverReport) {
    GameObject& a = Box("A", {0, 0, 0}, {2, 2, 2}, GetParam().firstTrigger);
    GameObject& b = Box("B", {0.5f, 0, 0}, {2, 2, 2}, GetParam().secondTrigger);
    auto& logA = a.AddComponent<ContactLog>();
    auto& logB = b.AddComponent<ContactLog>();
    Steps(10);
    b.transform().SetPosition({0.2f, 0.1f, 0});  // moved by hand into an even deeper overlap
    Steps(10);
    // The boxes overlap by 1.5 m in x from the start and by 1.8 m after the move, yet neither has
    // a body, and a contact needs at least one.
    EXPECT_EQ(logA.collisions + logA.triggers + logB.collisions + logB.triggers, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StaticPairs,
                         ::testing::Values(StaticPairCase{"SolidSolid", false, false},
                                           StaticPairCase{"TriggerSolid", true, false},
                                           StaticPairCase{"TriggerTrigger", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroys its own object when it touches anything.
class SelfDestruct : public Component {
protected:
    void OnCollisionEnter(const Collision&) override { Destroy(gameObject()); }
};

TEST_F(PhysicsTest, DestroyingAnObjectInsideItsHandlerIsSafe) {
    GameObject& wall = Box("Wall", {3, 0, 0}, {0.4f, 4, 4});
    auto& wallLog = wall.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.11f, 0.43f, false);
    ball.AddComponent<SelfDestruct>();
    auto& after = ball.AddComponent<ContactLog>();  // comes after the destroyer
    // A Ref turns null once its target is gone, so the checks below can ask about it. The plain
    // references ball and after must not be used past the loop.
    Ref<GameObject> ballRef(ball);
    Ref<ContactLog> afterRef(after);
    Body(ball).SetVelocity({6, 0, 0});

    // Stops on the step that destroys the ball; 40 steps are a limit, as contact is due after
    // about 23.
    for (int i = 0; i < 40 && ballRef; ++i) {
        Steps(1);
    }
    EXPECT_FALSE(ballRef) << "gone at the end of the frame";
    EXPECT_FALSE(afterRef);
    EXPECT_EQ(wallLog.collisions, 1) << "the other side still hears about the contact";
    EXPECT_EQ(world.bodyCount(), 0);
    Steps(5);  // and nothing of the ball is left in the simulation
    EXPECT_EQ(world.colliderCount(), 1);
}

// Turns its object's collider off on the first contact.
class SwitchOff : public Component {
protected:
    void OnCollisionEnter(const Collision&) override {
        gameObject().GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST_F(PhysicsTest, ColliderSwitchedOffByAHandlerTakesNoFurtherContactsThatStep) {
    GameObject& wall = Box("Wall", {3, 0, 0}, {0.4f, 8, 8});
    auto& wallLog = wall.AddComponent<ContactLog>();
    wall.AddComponent<SwitchOff>();
    GameObject& a = Ball("A", {0, 1, 0}, 0.11f, 0.43f, false);
    GameObject& b = Ball("B", {0, -1, 0}, 0.11f, 0.43f, false);
    auto& logA = a.AddComponent<ContactLog>();
    auto& logB = b.AddComponent<ContactLog>();
    Body(a).SetVelocity({6, 0, 0});
    Body(b).SetVelocity({6, 0, 0});
    // At 0.12 m per step sixty steps cover 7.2 m, so the ball that gets no contact flies on
    // through the place where the wall was.
    Steps(60);
    EXPECT_EQ(wallLog.collisions, 1) << "both balls arrive in the same step; one pair is left";
    EXPECT_EQ(logA.collisions + logB.collisions, 1);
    EXPECT_EQ(world.colliderCount(), 2) << "the wall's collider left the world";
}

TEST_F(PhysicsTest, ReenabledColliderStartsAFreshContact) {
    Floor();
    GameObject& ball = Ball("Ball", {0, 0.11f, 0});
    auto& log = ball.AddComponent<ContactLog>();
    Steps(5);
    EXPECT_EQ(log.collisions, 1);
    ball.SetActive(false);
    EXPECT_EQ(world.bodyCount(), 0) << "a deactivated object leaves the world";
    Steps(2);
    ball.SetActive(true);
    Steps(5);
    // The count includes the one from before: leaving the world ended that contact, so coming back
    // makes a new Enter.
    EXPECT_EQ(log.collisions, 2);
}

TEST_F(PhysicsTest, DisabledRigidbodyTakesItsCollidersOutUntilEnabledAgain) {
    GameObject& crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), &rb);

    rb.SetEnabled(false);
    Steps(10);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_FALSE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit)) << "its box did not turn static";
    const float heldAt = crate.transform().position().y;

    rb.SetEnabled(true);
    // Enabling puts the body back at once; the ray is cast before any step.
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), &rb);
    Steps(10);
    EXPECT_LT(crate.transform().position().y, heldAt - 0.1f) << "falls again";

    // Destroy finishes with the step, and the crate may still move during it, so the reference
    // height is read afterwards.
    Destroy(rb);
    Steps(1);
    const float staticAt = crate.transform().position().y;
    Steps(10);
    EXPECT_EQ(crate.transform().position().y, staticAt) << "without its body the box is static";
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(hit.rigidbody);
}

TEST(PhysicsWithoutWorld, ComponentsReportOnceAndStayInert) {
    Engine engine;
    LogCapture capture;
    GameObject& go = engine.CreateObject("Lonely");
    go.AddComponent<SphereCollider>();
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    // Switching off and on again would log a second time if the report were tied to enabling.
    rb.SetEnabled(false);
    rb.SetEnabled(true);
    rb.AddForce({1, 0, 0}, ForceMode::Impulse);
    engine.Step(0.02f);
    EXPECT_EQ(capture.Count("has no PhysicsWorld"), 2) << "one per component, not per enable";
    EXPECT_EQ(rb.velocity(), Vec3{});
}

}  // namespace
