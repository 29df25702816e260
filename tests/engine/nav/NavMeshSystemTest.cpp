/*
 * Checks the navigation system from box sources through to the paths that agents get. A test lays
 * out ground and obstacles, builds the mesh, asks for paths, nearest points or slides, and
 * compares the answers with the geometry it laid out. A source that moves or goes needs a fresh
 * build before the next question. The later tests take the failing side, where a bad build or a
 * lacking system gives one error and a pathless agent, and the last lets scene loading do the
 * building.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using NavMeshSystemTest = NavFixture;

TEST_F(NavMeshSystemTest, PathBendsAroundARotatedObstacleOnTheSurface) {
    AddPitch();
    GameObject& box = AddObstacle({0, 0, 0}, {2, 2, 2}, 30);
    ASSERT_TRUE(nav.Build());

    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-6, kGroundY, 0.2f}, {6, kGroundY, -0.2f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Distance(path.corners.front(), {-6, kGroundY, 0.2f}), 0.01f);
    EXPECT_LT(Distance(path.corners.back(), {6, kGroundY, -0.2f}), 0.01f);
    for (Vec3 c : path.corners) {
        EXPECT_NEAR(c.y, kGroundY, 0.01f);
        // The hole is the box grown by the agent radius, give or take a cell's rounding.
        EXPECT_FALSE(InsideFootprint(box, c, 0.15f)) << c.x << ", " << c.z;
    }
    // Clear corners are not enough, since the line between two of them could still cut across the
    // box. Steps of 0.02 put the samples about 12 cm apart on a 6 m leg.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        for (float t = 0; t <= 1; t += 0.02f) {
            const Vec3 p = Lerp(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(InsideFootprint(box, p, 0.05f)) << p.x << ", " << p.z;
        }
    }
}

// A build is kept by what it was made from: the same sources again give the same mesh without
// building it, and any change (an obstacle moved, added or gone) is built afresh.
TEST_F(NavMeshSystemTest, TheSameSourcesGiveTheSameMeshAndAnyChangeANewOne) {
    AddPitch();
    GameObject& box = AddObstacle({0, 0, 0}, {2, 2, 2});
    const auto route = [&] {
        NavPath path;
        EXPECT_TRUE(nav.CalculatePath({-6, kGroundY, 0.2f}, {6, kGroundY, -0.2f}, path));
        return path.corners;
    };
    ASSERT_TRUE(nav.Build());
    const int polygons = nav.polygonCount();
    const auto around = route();
    ASSERT_GE(around.size(), 3u);

    // The route runs within 0.2 m of z = 0 and the box now covers z from 4 to 6, so nothing lies
    // between the two ends.
    box.transform().SetPosition({0, kGroundY + 1, 5});  // out of the way
    ASSERT_TRUE(nav.Build());
    EXPECT_EQ(route().size(), 2u) << "a straight line once the box has moved";

    box.transform().SetPosition({0, kGroundY + 1, 0});  // back: the first mesh, taken again
    ASSERT_TRUE(nav.Build());
    EXPECT_EQ(nav.polygonCount(), polygons);
    const auto again = route();
    ASSERT_EQ(again.size(), around.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_LT(Distance(again[i], around[i]), 1e-6f);
    }
    engine.Destroy(box);
    // Destroy takes effect at the end of a frame, so a step has to pass before Build finds the box
    // gone.
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(nav.Build());
    EXPECT_EQ(route().size(), 2u);
}

TEST_F(NavMeshSystemTest, SamplingAndSlidingKeepToTheSurface) {
    AddPitch();
    ASSERT_TRUE(nav.Build());

    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition({3, kGroundY + 1.5f, -2}, 2, hit));
    EXPECT_LT(Distance(hit.position, {3, kGroundY, -2}), 0.01f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.01f);
    // The surface is 1.5 m below the point, out of reach for a radius of 1. hit still holds the
    // success from above, so the next check also shows that a miss clears it.
    EXPECT_FALSE(nav.SamplePosition({3, kGroundY + 1.5f, -2}, 1, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(nav.SamplePosition({40, kGroundY, 0}, 5, hit));

    // Sliding toward the touchline stops the agent radius short of it.
    Vec3 slid;
    ASSERT_TRUE(nav.MoveAlongSurface({10, kGroundY, 0}, {20, kGroundY, 0}, slid));
    EXPECT_NEAR(slid.x, 15 - nav.settings().agentRadius, 0.01f);
    EXPECT_NEAR(slid.y, kGroundY, 0.01f);
}

TEST_F(NavMeshSystemTest, StartFarFromTheMeshGivesAnInvalidPath) {
    AddPitch();
    ASSERT_TRUE(nav.Build());
    NavPath path;
    EXPECT_FALSE(nav.CalculatePath({40, kGroundY, 0}, {0, kGroundY, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

// Each failed build says why in exactly one error, drops any old mesh and leaves agents
// standing with PathInvalid.
TEST(NavMeshBuild, FailedBuildsLogOneErrorAndAgentsReportInvalid) {
    // One way for a build to fail: setup runs once the old ground is gone, and reason is a piece
    // of text the logged error must contain.
    struct Case {
        const char* name;
        std::function<void(NavScene&)> setup;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no sources", [](NavScene&) {}, "no active walkable NavMeshSource"},
        {"only an obstacle",
         [](NavScene& f) {
             f.AddObstacle({0, 0, 0}, {2, 2, 2});
         },
         "no active walkable NavMeshSource"},
        {"disabled ground",
         [](NavScene& f) { f.AddPitch().GetComponent<NavMeshSource>()->SetEnabled(false); },
         "no active walkable NavMeshSource"},
        {"ground too small for the agent",
         [](NavScene& f) {
             // Keeping the agent's radius clear of the edges uses up a 0.4 m square, so the source
             // counts as walkable but leaves no surface.
             f.AddBox(NavMeshSourceKind::Walkable, {0, 0, 0}, {0.4f, 0.2f, 0.4f});
         },
         "nothing walkable"},
        {"bad settings",
         [](NavScene& f) {
             f.AddPitch();
             NavMeshBuildSettings s;
             s.cellSize = 0;
             f.nav.SetSettings(s);
         },
         "cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        NavScene f(engine);
        // A mesh from before must not survive a failed build.
        f.AddBox(NavMeshSourceKind::Walkable, {0, -100, 0}, {10, 1, 10});
        ASSERT_TRUE(f.nav.Build());
        // AddBox names walkable boxes Ground. The old one must be gone before setup runs, or the
        // cases without ground would still have some.
        engine.Destroy(*engine.Find("Ground"));
        engine.Step(kDt);
        c.setup(f);
        NavMeshAgent& agent = f.AddAgent({0, 0, 0});

        LogCapture log;
        EXPECT_FALSE(f.nav.Build());
        EXPECT_FALSE(f.nav.hasMesh());
        EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.reason));

        EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
        EXPECT_FALSE(agent.hasPath());
        const Vec3 before = agent.transform().position();
        engine.RunFor(0.5, kDt);
        EXPECT_EQ(agent.transform().position(), before);
        // Half a second of frames and a refused SetDestination have added nothing: the build's
        // error stays the one report.
        EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    }
}

TEST(NavMeshAgentWithoutSystem, SetDestinationFailsWithOneError) {
    Engine engine;
    GameObject& go = engine.CreateObject("Agent");
    auto& agent = go.AddComponent<NavMeshAgent>();
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    // Time passes between the two attempts, which shows that the error is not repeated on a later
    // frame.
    engine.RunFor(0.2);
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}

TEST_F(NavMeshSystemTest, LoadingASceneBuildsItsMesh) {
    engine.scenes().Register("Match", [this](Engine&) {
        AddPitch();
        AddObstacle({0, 0, 0}, {2, 2, 2});
        AddAgent({-5, 0, 0}).gameObject().SetName("Player");
    });
    engine.scenes().Register("Menu", [](Engine& e) { e.CreateObject("Title"); });

    LogCapture log;
    // No Build call follows: loading the scene has to run the builder above and then make the mesh
    // from the sources it created.
    ASSERT_TRUE(engine.scenes().LoadScene("Match"));
    ASSERT_TRUE(nav.hasMesh());
    // A surface with a hole in it cannot be one convex polygon, so more than one shows that the
    // obstacle was cut out.
    EXPECT_GT(nav.polygonCount(), 1);
    auto* agent = engine.Find("Player")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, kGroundY, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GE(agent->corners().size(), 3u);

    // A scene without sources has no mesh, and that is no error.
    ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

}  // namespace
}  // namespace nav_test
