/*
 * Checks how layers are named and how the physics world answers rays, overlaps and bounds. The
 * scenes are queried without a simulation step, so a new collider has to be visible to queries at
 * once. The ray and overlap tests place objects at known distances and then vary the mask, the
 * range and the trigger setting. The bounds test ends with a ray, which ties the reported box to
 * the simulated shape.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Matches by the object that owns the collider, so one of several colliders is enough; references
// gone null are skipped.
bool Holds(const std::vector<Ref<Collider>>& list, const GameObject& go) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<Collider>& c) { return c && &c->gameObject() == &go; });
}

TEST(LayersTest, FixedNamesResolveAndFreeSlotsCanBeNamed) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_GE(Layers::NameToLayer("Enemy"), 0);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("Enemy")), "Enemy");
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::LayerToName(40), "");

    LogCapture capture;
    EXPECT_TRUE(Layers::Define(20, "Ball"));
    EXPECT_EQ(Layers::NameToLayer("Ball"), 20);
    EXPECT_FALSE(Layers::Define(21, "Ball")) << "a name names one layer";
    EXPECT_FALSE(Layers::Define(0, "Floor")) << "fixed slots keep their names";
    // A mask has 32 bits, so slots run from 0 to 31 and 32 is the first one out.
    EXPECT_FALSE(Layers::Define(32, "Out"));
    EXPECT_EQ(capture.CountAt(LogLevel::Error), 3);
    EXPECT_EQ(Layers::GetMask({"Default", "Ball"}), (1u << 0) | (1u << 20));
}

TEST_F(PhysicsTest, RaycastFindsTheFirstSolidColliderInTheMask) {
    GameObject& near = Box("NearTrigger", {0, 0, 2}, {2, 2, 0.2f}, true);
    GameObject& enemy = Box("EnemyWall", {0, 0, 5}, {2, 2, 0.2f});
    enemy.SetLayer(Layers::NameToLayer("Enemy"));
    GameObject& back = Box("BackWall", {0, 0, 9}, {2, 2, 0.2f});
    GameObject& ball = Ball("Ball", {0, 0, 7}, 0.5f, 1.0f, false);

    RaycastHit hit;
    // The direction has length 2, yet the distance comes out in metres: the wall's centre at z = 5
    // less half its 0.2 m depth is 4.9.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 2}, PhysicsWorld::kInfinity, Layers::kAll, hit));
    EXPECT_EQ(hit.collider.Get(), enemy.GetComponent<Collider>()) << "the trigger is skipped";
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    const LayerMask notEnemy = Layers::kAll & ~Layers::Mask(Layers::NameToLayer("Enemy"));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, notEnemy, hit));
    EXPECT_EQ(hit.rigidbody.Get(), &Body(ball)) << "past the masked wall, the ball";
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Layers::kAll, hit)) << "too short";
    // Same ray and range, now counting triggers: the front face at 1.9 m is within the 4 m.
    ASSERT_TRUE(
        world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Layers::kAll, hit, TriggerQuery::Collide));
    EXPECT_EQ(&hit.collider->gameObject(), &near);

    // The back wall was created before the ball but lies behind it, so this order shows sorting by
    // distance: 4.9, 6.5, 8.9.
    const std::vector<RaycastHit> all = world.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0].collider->gameObject(), &enemy);
    EXPECT_EQ(&all[1].collider->gameObject(), &ball);
    EXPECT_EQ(&all[2].collider->gameObject(), &back);
}

TEST_F(PhysicsTest, OverlapSphereListsWhatItTouchesOnce) {
    GameObject& floor = Floor();
    GameObject& ball = Ball("Ball", {1, 0.5f, 0}, 0.5f, 1.0f, false);
    ball.AddComponent<BoxCollider>(Vec3{0.2f, 0.2f, 0.2f});  // a second shape on the same body
    GameObject& zone = Box("Zone", {-1, 1, 0}, {1, 1, 1}, true);
    Box("Far", {20, 0, 0}, {1, 1, 1});

    const auto solid = world.OverlapSphere({0, 0.5f, 0}, 1.2f);
    EXPECT_TRUE(Holds(solid, floor));
    EXPECT_EQ(std::count_if(solid.begin(), solid.end(),
                            [&](const Ref<Collider>& c) { return &c->gameObject() == &ball; }),
              2)
        << "each collider of the body once";
    EXPECT_FALSE(Holds(solid, zone));
    // Floor, ball sphere and ball box; Zone is a trigger and Far starts 19.5 m away.
    EXPECT_EQ(solid.size(), 3u);

    const auto withTriggers =
        world.OverlapSphere({0, 0.5f, 0}, 1.2f, Layers::kAll, TriggerQuery::Collide);
    EXPECT_TRUE(Holds(withTriggers, zone));

    floor.SetLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(Holds(world.OverlapSphere({0, 0.5f, 0}, 1.2f), floor))
        << "the default mask leaves out Ignore Raycast";
    EXPECT_FALSE(world.CheckSphere({0, 10, 0}, 1.0f));
}

TEST_F(PhysicsTest, BoundsFollowShapeScaleAndRotation) {
    GameObject& go = Box("Crate", {1, 2, 3}, {1, 2, 4});
    go.transform().SetLocalScale({2, 1, 1});
    go.GetComponent<Collider>()->SetCenter({0.5f, 0, 0});
    const Bounds b = go.GetComponent<Collider>()->bounds();
    // The centre offset is scaled with the object: 1 + 0.5 x 2 = 2. The half width is 1 x 2 / 2 =
    // 1.
    EXPECT_NEAR(b.center.x, 2, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1, 1e-5f);
    EXPECT_NEAR(b.extents.z, 2, 1e-5f);

    go.transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
    const Bounds turned = go.GetComponent<Collider>()->bounds();
    EXPECT_NEAR(turned.extents.x, 2, 1e-4f);
    EXPECT_NEAR(turned.extents.z, 1, 1e-4f);

    // The simulated shape is the scaled one too: a ray stops at the scaled face.
    go.transform().SetRotation(Quat::Identity());
    // Hands the changed transform to the simulation without running a step, so the ray meets the
    // new pose.
    world.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({10, 2, 3}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);
}

}  // namespace
