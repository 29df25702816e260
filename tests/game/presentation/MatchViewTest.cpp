// The match view dresses a real match headless: renderers on every object a player has to see,
// poses that follow the footballer's animation state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../match/MatchFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/match/FootballerLook.h"
#include "game/match/StadiumLook.h"
#include "game/presentation/FootballerRig.h"
#include "game/presentation/MatchView.h"
#include "game/state/GameConstants.h"

namespace {

// Counts by recursion, the object itself and then the whole tree below it. Each object adds at
// most one, however many renderers it carries: a root with a renderer and two dressed children
// gives 3.
int RenderersUnder(const engine::GameObject& o) {
    int count = o.GetComponent<engine::MeshRenderer>() != nullptr ? 1 : 0;
    for (int i = 0; i < o.transform().childCount(); ++i) {
        count += RenderersUnder(o.transform().GetChild(i)->gameObject());
    }
    return count;
}

// Local rotations of every joint under a footballer, in child order.
std::vector<engine::Quat> JointRotations(const engine::GameObject& o) {
    std::vector<engine::Quat> out;
    for (int i = 0; i < o.transform().childCount(); ++i) {
        const engine::Transform* child = o.transform().GetChild(i);
        // The rotation of the object passed in is left out, so turning the whole footballer does
        // not count as a moving joint. Each child is followed at once by its own subtree, so two
        // snapshots line up index by index as long as the hierarchy stays the same between them.
        out.push_back(child->localRotation());
        const auto rest = JointRotations(child->gameObject());
        out.insert(out.end(), rest.begin(), rest.end());
    }
    return out;
}

// For unit quaternions the dot product is the cosine of half the angle between them, and its
// absolute value makes q and -q, the same rotation, count as equal. A result of 0.02 means a
// cosine of 0.98, a turn of about 23 degrees. If either list is empty the result is 0, so a
// footballer without joints fails the checks that expect movement.
float LargestJointChange(const std::vector<engine::Quat>& a, const std::vector<engine::Quat>& b) {
    float largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        largest = std::max(largest, 1 - std::abs(engine::Dot(a[i], b[i])));
    }
    return largest;
}

class MatchViewTest : public MatchFixture {};

TEST_F(MatchViewTest, AttachDressesEveryObjectThePlayerSees) {
    EXPECT_EQ(MatchView::Attach(engine), nullptr) << "no match loaded yet";
    LoadMatch();
    MatchView* view = MatchView::Attach(engine);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(MatchView::Attach(engine), view) << "a second attach reuses the view";
    // The checks below wait for half a second of play, so the dressing may be finished by running
    // frames and need not be complete when Attach returns.
    Run(0.5);

    EXPECT_TRUE(view->pitchBuilt());
    EXPECT_TRUE(view->stadiumBuilt());
    EXPECT_GT(view->crowdChunks(), 0);
    for (const char* name : {"Pitch", "PlayerGoal", "EnemyGoal", "GKPlayer", "GKEnemy"}) {
        engine::GameObject* o = engine.Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GT(RenderersUnder(*o), 0) << name;
    }
    for (const char* tag : {"Player", "Enemy", "Disc"}) {
        engine::GameObject* o = engine.FindWithTag(tag);
        ASSERT_NE(o, nullptr) << tag;
        EXPECT_GT(RenderersUnder(*o), 0) << tag;
    }
    // Footballers and keepers are built from parts, not a single shape.
    EXPECT_GE(RenderersUnder(*engine.FindWithTag("Player")), 10);
    EXPECT_GE(RenderersUnder(*engine.Find("GKEnemy")), 10);
    EXPECT_NE(engine.FindObjectOfType<engine::Camera>(), nullptr);
    EXPECT_NE(engine::Light::Sun(), nullptr);

    // Running on does not dress anyone twice.
    const int before = RenderersUnder(*engine.FindWithTag("Player"));
    Run(1.5);
    // Equality catches parts lost while running as well as parts added twice.
    EXPECT_EQ(RenderersUnder(*engine.FindWithTag("Player")), before);
}

// Each keeper's shirt is far from both outfield kits and from the other keeper's.
TEST_F(MatchViewTest, EachKeeperWearsAShirtOfItsOwn) {
    LoadMatch();
    MatchView* view = MatchView::Attach(engine);
    ASSERT_NE(view, nullptr);
    Run(0.5);
    // Straight-line distance in RGB, with alpha ignored. Against the 0.3 limit used below, colours
    // 0.2 apart in every channel pass at about 0.35, while 0.17 apart in every channel fails at
    // about 0.29.
    const auto distance = [](engine::Colour a, engine::Colour b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                         (a.b - b.b) * (a.b - b.b));
    };
    std::vector<engine::Colour> kits;
    for (const char* tag : {"Player", "Enemy"}) {
        const auto* look = engine.FindWithTag(tag)->GetComponent<FootballerLook>();
        // Each link is tested before the next is followed, and a failed ASSERT leaves the test, so
        // the next line can dereference the whole chain.
        ASSERT_TRUE(look && look->kit && look->kit->mainTexture);
        // The first colour of the kit's texture stands for the shirt.
        kits.push_back(look->kit->mainTexture->colours.at(0));
    }
    const std::vector<engine::Colour>& shirts = view->keeperShirts();
    // This has to be an ASSERT, because the next line indexes both entries.
    ASSERT_EQ(shirts.size(), 2u);
    EXPECT_GT(distance(shirts[0], shirts[1]), 0.3f);
    for (const engine::Colour& shirt : shirts) {
        for (const engine::Colour& kit : kits) {
            EXPECT_GT(distance(shirt, kit), 0.3f);
        }
    }
}

TEST_F(MatchViewTest, FootballerPoseFollowsTheAnimationState) {
    LoadMatch();
    ASSERT_NE(MatchView::Attach(engine), nullptr);
    // Gives the footballer a few frames to get its rig before the rig is looked up and asked
    // whether it is built.
    Run(0.1);
    engine::GameObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* rig = player->GetComponent<FootballerRig>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->built());

    // Through the real component: the joints move with the pose applied.
    rig->Apply(FootballerRig::Evaluate("Idle", 0.3f));
    const auto idle = JointRotations(*player);
    rig->Apply(FootballerRig::Evaluate("Tackle", 0.5f));
    // No frame runs between Apply and this reading, so the animation state cannot overwrite the
    // pose set by hand.
    EXPECT_GT(LargestJointChange(idle, JointRotations(*player)), 0.02f);

    // Run at two points of the stride, and each action against standing still.
    EXPECT_GT(RigPose::Difference(FootballerRig::Evaluate("Run", 0.25f),
                                  FootballerRig::Evaluate("Run", 0.75f)),
              40);
    // This pose is the yardstick twice: the actions below must differ clearly from it, and an
    // unknown state evaluated at the same time must match it.
    const RigPose still = FootballerRig::Evaluate("Idle", 0.5f);
    for (const char* state : {"Run", "Shoot", "Kick", "Tackle", "Dash", "Hit", "Tornado",
                              "BombFall", "Bomb", "Victory1", "Victory2", "Defeat1", "Defeat2"}) {
        EXPECT_GT(RigPose::Difference(still, FootballerRig::Evaluate(state, 0.4f)), 15) << state;
    }
    // Unknown states and broken times stand idle rather than fall apart.
    EXPECT_LT(RigPose::Difference(still, FootballerRig::Evaluate("NoSuchState", 0.5f)), 1e-3f);
    // A NaN time must give the same pose as time 0. Comparisons with NaN are false, so a NaN that
    // leaked into the difference would fail this check as well.
    EXPECT_LT(RigPose::Difference(FootballerRig::Evaluate("Idle", 0),
                                  FootballerRig::Evaluate("Idle", std::nanf(""))),
              1e-3f);

    // LateUpdate reads the Animator: playing the slide changes the joints within a few frames.
    auto* animator = player->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Puts the animator in charge again after the poses applied by hand, so the snapshot below is
    // an idle pose reached by running frames.
    animator->Play("Idle");
    Run(0.1);
    const auto before = JointRotations(*player);
    animator->Play("Tackle");
    Run(0.2);
    EXPECT_GT(LargestJointChange(before, JointRotations(*player)), 0.02f);
}

TEST(MatchViewQuality, FewerSpectatorsAtLowerQuality) {
    using engine::RenderQuality;
    EXPECT_LT(MatchView::CrowdDensity(RenderQuality::VERYLOW),
              MatchView::CrowdDensity(RenderQuality::LOW));
    EXPECT_LT(MatchView::CrowdDensity(RenderQuality::LOW),
              MatchView::CrowdDensity(RenderQuality::MEDIUM));
    const ArenaSize size;
    // Adds up the triangles of all the crowd's chunks and validates each mesh on the way. Size and
    // last argument are the same in every call, which leaves the density as the only difference
    // between two counts.
    auto count = [&](RenderQuality q) {
        std::size_t triangles = 0;
        for (const CrowdChunk& chunk : ArenaMeshes::Crowd(size, MatchView::CrowdDensity(q), 5)) {
            std::string why;
            EXPECT_TRUE(chunk.mesh->Validate(&why)) << why;
            triangles += chunk.mesh->triangleCount();
        }
        return triangles;
    };
    // The lowest quality must need less than half the triangles of medium. Multiplying the smaller
    // side keeps the comparison in whole numbers, with no rounding.
    EXPECT_LT(count(RenderQuality::VERYLOW) * 2, count(RenderQuality::MEDIUM));
}

TEST(MatchViewQuality, BenchesAndGroundLayersSpareTheRenderer) {
    const ArenaSize size;
    const ArenaColours colours;
    const auto seats = ArenaMeshes::Stands(size, colours, false);
    const auto benches = ArenaMeshes::Stands(size, colours, true);
    std::string why;
    EXPECT_TRUE(benches->Validate(&why)) << why;
    // Benches must cost less than a fifth of the seats: against 10000 triangles of seats, 1999
    // pass and 2000 fail.
    EXPECT_LT(benches->triangleCount() * 5, seats->triangleCount());
    // The same stands, only the seats merged.
    EXPECT_LT(engine::Distance(benches->bounds().min, seats->bounds().min), 0.3f);
    EXPECT_LT(engine::Distance(benches->bounds().max, seats->bounds().max), 0.3f);

    // The ground under the turf is cut away but for an overlap at the turf's edge, so nothing
    // is shaded twice in the middle and no seam opens at the edge.
    const auto runOff = ArenaMeshes::RunOff(size, {0.2f, 0.5f, 0.2f, 1});
    // Looks down on the ground and ignores height. Each triangle is tested by its bounding box,
    // which for half of an axis-aligned rectangle is the whole rectangle: (0,0), (4,0), (4,2) also
    // covers (1,1.5), which the triangle's other half holds. A slanted strip would make this
    // report too much.
    auto covered = [&](float x, float z) {
        const auto& v = runOff->vertices();
        const auto& idx = runOff->indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const engine::Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                               c = v[idx[i + 2]].position;
            const float lo[2] = {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z})};
            const float hi[2] = {std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})};
            if (x >= lo[0] && x <= hi[0] && z >= lo[1] && z <= hi[1]) {
                return true;  // the strips are axis-aligned rectangles
            }
        }
        return false;
    };
    EXPECT_FALSE(covered(0, 0));
    // A second point well inside the turf, so that a hole at the centre spot alone does not pass.
    EXPECT_FALSE(covered(size.length / 4, size.width / 4));
    EXPECT_TRUE(covered(size.length / 2 - 0.2f, 0));  // under the turf's edge
    EXPECT_TRUE(covered(size.length / 2 + 1, 0));
    EXPECT_TRUE(covered(0, size.width / 2 + 20));  // the far ground
}

}  // namespace

namespace {

class StadiumLookTest : public MatchFixture {};

int PointLights() {
    int n = 0;
    // Goes through the enabled lights only, so a lamp that is switched off is not counted. A
    // reference whose light is gone gives null and is skipped.
    for (const auto& ref : engine::Light::Enabled()) {
        if (const engine::Light* l = ref.Get();
            l != nullptr && l->type == engine::LightType::Point) {
            ++n;
        }
    }
    return n;
}

// The stored choice is what the match builds, and each stadium is lit for its own hour.
TEST_F(StadiumLookTest, TheMatchBuildsTheStoredStadiumInItsOwnLight) {
    // Holds copied values rather than pointers, because the lights of one match are compared after
    // the next has been loaded.
    struct Seen {
        float sunIntensity;
        engine::Colour sun;
        int floodlights;
        bool roofs;
    };
    std::vector<Seen> seen;
    for (int stadium = 0; stadium < 3; ++stadium) {
        SCOPED_TRACE(stadium);
        // The choice must be stored before LoadMatch, since the match is built from it.
        GameConstants::SetSelectedStadium(stadium);
        LoadMatch();
        MatchView* view = MatchView::Attach(engine);
        ASSERT_NE(view, nullptr);
        Run(0.3);
        const StadiumLook* look = engine.FindObjectOfType<StadiumLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->stadium, stadium);
        const engine::Light* sun = engine::Light::Sun();
        ASSERT_NE(sun, nullptr);
        seen.push_back({sun->intensity, sun->colour, PointLights(),
                        look->gameObject().transform().Find("StadiumView/Roofs") != nullptr});
    }
    // A failed ASSERT in the loop leaves the test, so all three entries exist here, indexed by
    // stadium.
    EXPECT_EQ(seen[0].floodlights, 0) << "no lamps on in the afternoon";
    EXPECT_EQ(seen[1].floodlights, 4);
    EXPECT_EQ(seen[2].floodlights, 4);
    EXPECT_FALSE(seen[0].roofs);
    EXPECT_TRUE(seen[1].roofs);
    // Red minus blue measures warmth: a sun of (1, 0.8, 0.6) scores 0.4, plain white 0.
    EXPECT_GT(seen[1].sun.r - seen[1].sun.b, seen[0].sun.r - seen[0].sun.b) << "evening is warmer";
    EXPECT_LT(seen[2].sunIntensity, seen[0].sunIntensity * 0.5f) << "night is dark but for lamps";
}

}  // namespace

TEST(MatchViewQuality, EveryAdvertisingPanelShowsALogoOrAColour) {
    // The boards are built of whole boxes; a panel that is as dark as the boards' frame shows
    // nothing unless a white logo lies across it.
    const ArenaSize size;
    const auto boards = ArenaMeshes::Boards(size);
    const auto& v = boards->vertices();
    const std::size_t perBox = engine::Primitives::Box().vertexCount();
    // With no vertices left over, the steps of perBox below stay inside the array and each step
    // covers one box.
    ASSERT_EQ(v.size() % perBox, 0u);
    struct Box {
        engine::Vec3 centre;
        engine::Colour colour;
    };
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < v.size(); i += perBox) {
        // Starting from the box's own first vertex, not from zero, keeps the origin out of the
        // bounds.
        engine::Vec3 lo = v[i].position, hi = v[i].position;
        for (std::size_t k = i; k < i + perBox; ++k) {
            const engine::Vec3 p = v[k].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // The first vertex's colour is taken for the whole box.
        boxes.push_back({(lo + hi) * 0.5f, v[i].colour});
    }
    // The strongest channel decides, so a pure blue panel counts as bright and only a colour low
    // in all three counts as dark.
    auto brightness = [](engine::Colour c) { return std::max({c.r, c.g, c.b}); };
    int dark = 0;
    for (const Box& panel : boxes) {
        // What remains is a dark box centred within 0.01 of 46% of the wall's height; for a wall 1
        // high that is 0.45 to 0.47.
        if (brightness(panel.colour) >= 0.2f || panel.centre.y > size.wallHeight * 0.8f ||
            std::abs(panel.centre.y - size.wallHeight * 0.46f) > 0.01f) {
            continue;  // a coloured panel, a rail or a frame
        }
        ++dark;
        // The search covers the panel itself too, but it cannot be its own logo: its brightness is
        // below 0.2 and a logo needs more than 0.9.
        const bool logo = std::any_of(boxes.begin(), boxes.end(), [&](const Box& other) {
            return brightness(other.colour) > 0.9f &&
                   engine::Distance(other.centre, panel.centre) < 0.02f;
        });
        EXPECT_TRUE(logo) << "a black panel at " << panel.centre.x << ", " << panel.centre.z;
    }
    // Without a single dark panel the loop would check nothing and still pass.
    EXPECT_GT(dark, 0) << "the dark sponsor is still on the boards";
}
