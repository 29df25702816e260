/*
 * Checks the direction conventions of the rotation helpers, how child transforms follow their
 * parents, and that seeded random integers repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, RotationsFollowYUpZForwardXRight) {
    // Fixes the sign of yaw: a positive quarter turn about up takes forward to right.
    ExpectNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::LookRotation({1, 0, 1}) * Vec3::Forward(), Vec3{1, 0, 1}.Normalized());
    EXPECT_NEAR(Quat::Euler(0, 30, 0).Yaw(), 30, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90, 1e-3f);
    // The target is 90 degrees away but the turn is capped at 30, so the result lies 30 from the
    // start.
    EXPECT_NEAR(Angle(Quat::Identity(), RotateTowards({}, Quat::Euler(0, 90, 0), 30)), 30, 1e-2f);
}

TEST(MathTest, ChildTransformsComposeAndSurviveReparenting) {
    Engine engine;
    Transform& parent = engine.CreateObject("P").transform();
    Transform& child = engine.CreateObject("C").transform();
    parent.SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 2});
    // The parent's 90 degree yaw turns the local z offset of 2 into world x, giving 10 + 2 = 12.
    ExpectNear(child.position(), {12, 0, 0});
    // Passing true keeps the world pose, so position and yaw must not change when the parent is
    // dropped.
    child.SetParent(nullptr, true);
    ExpectNear(child.position(), {12, 0, 0});
    EXPECT_NEAR(child.rotation().Yaw(), 90, 1e-3f);
}

TEST(RandomTest, InclusiveRangesAndReproducibleSeeds) {
    Random::InitState(42);
    std::set<int> seen;
    std::vector<int> first;
    // With 400 draws over 8 values, missing one is very unlikely, and the fixed seed makes the
    // outcome repeatable.
    for (int i = 0; i < 400; ++i) {
        const int v = Random::Int(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 8u) << "both ends of an inclusive range come out";
    Random::InitState(42);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(Random::Int(0, 7), first[static_cast<std::size_t>(i)]);
    }
}

}  // namespace
