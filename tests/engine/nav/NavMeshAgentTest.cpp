/*
 * Sends navigation agents across a small pitch and checks how they move, detour, stop, freeze,
 * warp and re-plan. The tests first place sources, then call nav.Build(), and only then add an
 * agent and set its destination, because planning needs a mesh. RunUntilArrived steps the engine
 * and calls the test's lambda after a step, so per-frame checks compare the transform with values
 * kept in captured locals. Tests that loop over cases share one engine and destroy the agent at
 * the end of a round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using NavMeshAgentTest = NavFixture;

// Ignores height, so a goal written with y = 0 can be compared with an agent standing at kGroundY
// plus its base offset.
float FlatDistance(Vec3 a, Vec3 b) {
    return Distance(Flat(a), Flat(b));
}

TEST_F(NavMeshAgentTest, CrossesTheOpenPitchAsFastAsSpeedAndAccelerationAllow) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    const float offset = 0.9f;
    NavMeshAgent& agent = AddAgent({-12, 0, 0}, offset);
    Transform& t = agent.transform();
    const Vec3 goal{12, kGroundY, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent.remainingDistance(), 24, 0.01f);

    Vec3 last = t.position();
    float lastSpeed = 0, topSpeed = 0;
    Quat lastRotation = t.rotation();
    const double taken = RunUntilArrived(agent, 20, [&] {
        const float dt = Time::deltaTime();
        // Taken from how far the object really moved, not from agent.velocity(), so the limits
        // below hold for the visible motion.
        const float speed = FlatDistance(t.position(), last) / dt;
        EXPECT_LE(speed, agent.speed() + 1e-3f);
        EXPECT_LE(speed - lastSpeed, agent.acceleration() * dt + 1e-3f);
        EXPECT_NEAR(t.position().y, kGroundY + offset, 0.01f);
        EXPECT_LE(Angle(lastRotation, t.rotation()), agent.angularSpeed() * dt + 0.01f);
        topSpeed = std::max(topSpeed, speed);
        last = t.position();
        lastSpeed = speed;
        lastRotation = t.rotation();
    });
    // Ramp up to full speed, cruise, brake: 24/3.5 + 3.5/8 seconds at best.
    const double best = 24.0 / 3.5 + 3.5 / 8.0;
    // At 3.5 m/s and 8 m/s^2 a ramp lasts 0.44 s but covers half the ground of cruising, so it
    // costs 0.22 s; speeding up and braking together cost 0.44 s. That makes best 6.86 + 0.44 =
    // 7.29 s, and the run must take between 7.24 and 7.59 s.
    ASSERT_GT(taken, 0) << "never arrived";
    EXPECT_GE(taken, best - 0.05);
    EXPECT_LE(taken, best + 0.3);
    EXPECT_NEAR(topSpeed, agent.speed(), 0.01f);

    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.velocity(), Vec3::Zero());
    EXPECT_LT(FlatDistance(t.position(), goal), 0.01f);
    EXPECT_NEAR(t.position().y, kGroundY + offset, 0.01f);
    EXPECT_NEAR(t.rotation().Yaw(), 90, 0.5f);  // turned from +Z to face its run along +X
}

TEST_F(NavMeshAgentTest, WalksAroundABoxWithoutEnteringIt) {
    AddPitch();
    GameObject& box = AddObstacle({0, 0, 0}, {3, 2, 2}, 20);
    ASSERT_TRUE(nav.Build());
    NavMeshAgent& agent = AddAgent({-7, 0, 0.3f});
    ASSERT_TRUE(agent.SetDestination({7, kGroundY, -0.3f}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

    // The corners bend around the box: some of them lie beside it, none inside.
    const std::vector<Vec3> corners = agent.corners();
    ASSERT_GE(corners.size(), 3u);
    // The first and last corners are the start and the goal, far from the box, so just the bends
    // are checked. The band from 0.15 to 0.6 m around the footprint rules out both clipping the
    // box and a needlessly wide detour.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        EXPECT_FALSE(InsideFootprint(box, corners[i], 0.15f));
        EXPECT_TRUE(InsideFootprint(box, corners[i], 0.6f));
    }
    const double taken = RunUntilArrived(agent, 10, [&] {
        EXPECT_FALSE(InsideFootprint(box, agent.transform().position(), 0.05f))
            << agent.transform().position().x << ", " << agent.transform().position().z;
    });
    ASSERT_GT(taken, 0) << "never arrived";
    EXPECT_LT(FlatDistance(agent.transform().position(), {7, 0, -0.3f}), 0.01f);
}

// The agent goes as near as it can get and stops there, reporting the path as partial.
TEST_F(NavMeshAgentTest, UnreachableDestinationsGivePartialPathsToTheNearestPoint) {
    AddPitch();
    AddObstacle({0, 0, 0}, {2, 2, 2});
    // An island beyond the right touchline that no path reaches.
    AddBox(NavMeshSourceKind::Walkable, {21, kGroundY - 0.25f, 0}, {4, 0.5f, 4});
    ASSERT_TRUE(nav.Build());
    const float r = nav.settings().agentRadius;
    struct Case {
        const char* name;
        Vec3 destination;
        Vec3 nearest;
        float tolerance;
    };
    // The obstacle's left face is at x = -1; from -0.2 it is 0.8 m away and the right face 1.2 m,
    // so the agent ends on the left. The pitch ends at x = 15 and z = 9, so a goal past both lines
    // comes down to the mesh corner, r inside each. The island starts at x = 19, leaving a 4 m
    // gap.
    const Case cases[] = {
        {"inside the obstacle", {-0.2f, kGroundY, 0}, {-1 - r, kGroundY, 0}, 0.1f},
        {"beyond the touchline", {20, kGroundY, 30}, {15 - r, kGroundY, 9 - r}, 0.1f},
        {"on the island", {21, kGroundY, 0}, {15 - r, kGroundY, 0}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& agent = AddAgent({-8, 0, 0});
        ASSERT_TRUE(agent.SetDestination(c.destination));
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
        EXPECT_LT(FlatDistance(agent.corners().back(), c.nearest), c.tolerance);
        ASSERT_GT(RunUntilArrived(agent, 20), 0) << "never arrived";
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
        EXPECT_LT(FlatDistance(agent.transform().position(), c.nearest), c.tolerance);
        EXPECT_EQ(agent.remainingDistance(), 0.0f);
        engine.Destroy(agent.gameObject());
    }
}

// The goal is at x = 5 and the stopping distance is 2, so both rounds must end at x = 3, with and
// without auto braking.
TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    for (bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "braking" : "no braking");
        NavMeshAgent& agent = AddAgent({-5, 0, 2});
        agent.SetStoppingDistance(2);
        agent.SetAutoBraking(braking);
        ASSERT_TRUE(agent.SetDestination({5, kGroundY, 2}));
        // Speeds of the last two frames that moved: the final one is a partial step.
        float speeds[2] = {0, 0};
        Vec3 last = agent.transform().position();
        ASSERT_GT(RunUntilArrived(agent, 10,
                                  [&] {
                                      const Vec3 p = agent.transform().position();
                                      // Frames without movement are left out, otherwise a final
                                      // frame at rest would push the wanted speed out of the pair.
                                      if (p != last) {
                                          speeds[0] = speeds[1];
                                          speeds[1] = Distance(p, last) / Time::deltaTime();
                                      }
                                      last = p;
                                  }),
                  0);
        EXPECT_NEAR(agent.transform().position().x, 3, 0.01f);
        // Reads 0 although the goal is still 2 m away: arrival counts from the stopping distance,
        // and RunUntilArrived relies on that.
        EXPECT_EQ(agent.remainingDistance(), 0.0f);
        EXPECT_EQ(agent.velocity(), Vec3::Zero());
        // Braking creeps in; without it the agent runs in at full speed.
        if (braking) {
            EXPECT_LT(speeds[0], 0.5f);
        } else {
            EXPECT_NEAR(speeds[0], agent.speed(), 0.01f);
        }
        engine.RunFor(0.5, kDt);
        EXPECT_NEAR(agent.transform().position().x, 3, 0.01f);
        engine.Destroy(agent.gameObject());
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesToRestAndKeepsItsPath) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    NavMeshAgent& agent = AddAgent({-12, 0, 0});
    ASSERT_TRUE(agent.SetDestination({12, kGroundY, 0}));
    engine.RunFor(1.5, kDt);
    ASSERT_NEAR(agent.velocity().Length(), agent.speed(), 0.01f);

    agent.SetStopped(true);
    // From 3.5 m/s at 8 m/s^2 it is at rest after 0.44 s, slowing no harder than that.
    float lastSpeed = agent.velocity().Length();
    // 30 frames are 0.5 s and braking from full speed needs 0.44 s, about 27 frames, so the speed
    // must be exactly zero afterwards.
    for (int i = 0; i < 30; ++i) {
        engine.Step(kDt);
        const float speed = agent.velocity().Length();
        EXPECT_GE(speed, lastSpeed - agent.acceleration() * kDt - 1e-3f);
        lastSpeed = speed;
    }
    EXPECT_EQ(agent.velocity(), Vec3::Zero());
    const Vec3 rest = agent.transform().position();
    engine.RunFor(1, kDt);
    EXPECT_EQ(agent.transform().position(), rest);
    EXPECT_TRUE(agent.hasPath());
    // About 4.5 m were walked before the stop and 0.8 m while braking, which leaves nearly 19 of
    // the 24 m.
    EXPECT_GT(agent.remainingDistance(), 10);

    agent.SetStopped(false);
    EXPECT_GT(RunUntilArrived(agent, 10), 0);
    EXPECT_LT(FlatDistance(agent.transform().position(), {12, 0, 0}), 0.01f);
}

TEST_F(NavMeshAgentTest, DisabledOrPausedAgentDoesNotMove) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent&, bool)> freeze;  // true: freeze, false: release
    };
    // Each freeze must be undone by its release: the time scale belongs to the shared engine and
    // would hold up whatever runs after it.
    const Case cases[] = {
        {"disabled", [](NavMeshAgent& a, bool on) { a.SetEnabled(!on); }},
        {"time scale 0", [this](NavMeshAgent&, bool on) { engine.time().timeScale = on ? 0 : 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& agent = AddAgent({-10, 0, 0});
        ASSERT_TRUE(agent.SetDestination({10, kGroundY, 0}));
        engine.RunFor(0.5, kDt);
        c.freeze(agent, true);
        // Read after the freeze with no step in between, so the exact comparisons below catch even
        // one frame of drift or turning.
        const Vec3 held = agent.transform().position();
        const Quat heading = agent.transform().rotation();
        engine.RunFor(1, kDt);
        EXPECT_EQ(agent.transform().position(), held);
        EXPECT_EQ(agent.transform().rotation(), heading);
        c.freeze(agent, false);
        EXPECT_GT(RunUntilArrived(agent, 10), 0);
        EXPECT_LT(FlatDistance(agent.transform().position(), {10, 0, 0}), 0.01f);
        engine.Destroy(agent.gameObject());
    }
}

TEST_F(NavMeshAgentTest, WarpsAndFollowsTransformsMovedByOthers) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    NavMeshAgent& agent = AddAgent({-10, 0, 0}, 0.5f);
    Transform& t = agent.transform();

    LogCapture log;
    EXPECT_FALSE(agent.Warp({40, 0, 0}));
    EXPECT_TRUE(log.Contains("cannot warp"));
    ASSERT_TRUE(agent.Warp({4, kGroundY + 1.5f, 4}));  // lands on the surface
    // The given height is dropped: the object ends at the surface plus its base offset of 0.5 m,
    // not 1.5 m up.
    EXPECT_LT(Distance(t.position(), {4, kGroundY + 0.5f, 4}), 0.01f);

    ASSERT_TRUE(agent.SetDestination({8, kGroundY, 4}));
    engine.RunFor(0.2, kDt);
    // Game code teleports the object: the agent re-plans from where it now is.
    t.SetPosition({-8, kGroundY + 0.5f, -4});
    engine.Step(kDt);
    // The first corner shows where planning started; 0.2 m leaves room for a frame of walking,
    // about 3.5/60 = 0.06 m.
    EXPECT_LT(FlatDistance(agent.corners().front(), {-8, 0, -4}), 0.2f);
    ASSERT_GT(RunUntilArrived(agent, 10), 0);
    EXPECT_LT(FlatDistance(t.position(), {8, 0, 4}), 0.01f);
}

TEST_F(NavMeshAgentTest, RebuiltMeshMakesWalkingAgentsReplan) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    NavMeshAgent& agent = AddAgent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, kGroundY, 0}));
    engine.RunFor(1, kDt);

    // Spans z = -3 to 3 across the agent's straight line and leaves room up to the touchlines at z
    // = 9, so a complete path still exists.
    GameObject& wall = AddObstacle({2, 0, 0}, {1, 2, 6});
    ASSERT_TRUE(nav.Build());
    // SetDestination is not called again: the walking agent has to pick up the new mesh by itself.
    const double taken = RunUntilArrived(agent, 15, [&] {
        EXPECT_FALSE(InsideFootprint(wall, agent.transform().position(), 0.05f));
    });
    ASSERT_GT(taken, 0);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

    // Without a mesh the agent stands still with an invalid path.
    nav.Clear();
    engine.Step(kDt);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent.SetDestination({0, kGroundY, 0}));
}

}  // namespace
}  // namespace nav_test
