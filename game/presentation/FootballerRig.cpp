/*
 * Assembles a footballer from primitive meshes on a tree of joints and poses it by code. Build
 * creates the tree once, from shapes shared by the rigs, and keeps refs to the joints that move.
 * Evaluate turns a state name and a time into a RigPose without touching the rig, and Apply writes
 * such a pose to the joints. LateUpdate ties them together: an Animator supplies the state, with
 * two poses mixed during a cross-fade; without one, a keeper gets a crouch that follows the ball.
 * Until Build has run, LateUpdate does nothing.
 */
#include "game/presentation/FootballerRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TexturePainter.h"

using engine::GameObject;
using engine::MeshRef;
using engine::Primitives;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 6.2831853f;

float Wave(float t) {
    return std::sin(kTwoPi * t);
}
// Smoothstep: slope is zero at 0 and 1, so a movement starts and stops softly. It expects t within
// 0 to 1, which Phase guarantees.
float Ease(float t) {
    return t * t * (3 - 2 * t);
}
// Progress of t through the window from..to, held at 0 before it and 1 after it. Phase(0.475,
// 0.35, 0.6) = 0.125 / 0.25 = 0.5. The two bounds must differ.
float Phase(float t, float from, float to) {
    return engine::Clamp01((t - from) / (to - from));
}

// Shared shapes, in the part's own space (joint at the origin, limbs hanging down -y).
struct Parts {
    MeshRef torso, shorts, upperArm, forearm, thigh, shin, boot, head, hair, eye, glove;
};

// Fits the UVs to one area of the kit texture, so shirt, shorts and socks can share a single
// material. The mesh comes by value, so the caller's own mesh keeps its UVs.
MeshRef Region(engine::Mesh mesh, engine::KitRegion region, const char* name) {
    mesh.RemapUv({0, 0}, {1, 1});
    mesh.RemapUv(region.from, region.to);
    auto ref = std::make_shared<engine::Mesh>(std::move(mesh));
    ref->SetName(name);
    return ref;
}

// Bakes offset and scale into the mesh itself, so Draw can place the part at the joint's origin
// and the joint's rotation swings it about the right point.
MeshRef Moved(engine::Mesh part, Vec3 offset, Vec3 scale, const char* name) {
    engine::MeshBuilder b;
    b.Add(part, offset, {}, scale);
    return b.Build(name);
}

// Built on the first call and then handed to every rig by reference; altering one of these meshes
// would alter all the players drawn with it.
const Parts& SharedParts() {
    static const Parts parts = [] {
        Parts p;
        {
            engine::MeshBuilder b;
            // The cylinder is flattened front to back, and a squashed sphere at its top rounds off
            // the shoulders.
            b.Add(Primitives::Cylinder(0.2f, 0.52f, 16), Vec3{0, 0.27f, 0}, {}, {1, 1, 0.72f});
            b.Add(Primitives::Sphere(0.2f, 16, 8), Vec3{0, 0.52f, 0}, {}, {1.05f, 0.45f, 0.75f});
            p.torso = Region(b.BuildMesh(), engine::KitRegion::Shirt(), "Torso");
        }
        {
            engine::MeshBuilder b;
            b.Add(Primitives::Cylinder(0.21f, 0.24f, 16), Vec3{0, -0.04f, 0}, {}, {1, 1, 0.75f});
            p.shorts = Region(b.BuildMesh(), engine::KitRegion::Shorts(), "Shorts");
        }
        p.upperArm = Region(
            *Moved(Primitives::Capsule(0.075f, 0.3f, 10, 4), {0, -0.11f, 0}, {1, 1, 1}, "Sleeve"),
            engine::KitRegion::Shirt(), "Sleeve");
        // Sleeve, forearm and glove all hang from the shoulder joint. There is no elbow, so the
        // arm swings as one piece.
        p.forearm =
            Moved(Primitives::Capsule(0.06f, 0.42f, 10, 4), {0, -0.33f, 0}, {1, 1, 1}, "Arm");
        p.thigh =
            Moved(Primitives::Capsule(0.085f, 0.46f, 10, 4), {0, -0.2f, 0}, {1, 1, 1}, "Thigh");
        p.shin =
            Region(*Moved(Primitives::Cylinder(0.07f, 0.4f, 10), {0, -0.22f, 0}, {1, 1, 1}, "Shin"),
                   engine::KitRegion::Socks(), "Shin");
        // The boot is pushed towards +z, the side the eyes are on too: the rig faces +z.
        p.boot =
            Moved(Primitives::Box({0.12f, 0.09f, 0.26f}), {0, -0.44f, 0.05f}, {1, 1, 1}, "Boot");
        p.head = Moved(Primitives::Sphere(0.15f, 16, 10), {0, 0.16f, 0}, {0.95f, 1.05f, 1}, "Head");
        {
            engine::MeshBuilder b;
            b.Add(Primitives::Sphere(0.16f, 16, 8), Vec3{0, 0.22f, -0.02f}, {}, {0.98f, 0.7f, 1});
            p.hair = b.Build("Hair");
        }
        {
            engine::MeshBuilder b;
            for (const float side : {-1.0f, 1.0f}) {
                // The dark colour is baked into the mesh, which is why Build can draw the eyes
                // with a plain white material.
                b.Add(Primitives::Box({0.035f, 0.045f, 0.02f}), Vec3{side * 0.05f, 0.18f, 0.14f},
                      {}, {1, 1, 1}, {0.08f, 0.08f, 0.1f, 1});
            }
            p.eye = b.Build("Eyes");
        }
        p.glove = Moved(Primitives::Box({0.13f, 0.15f, 0.1f}), {0, -0.58f, 0}, {1, 1, 1}, "Glove");
        return p;
    }();
    return parts;
}

engine::MaterialRef Plain(engine::Colour colour, const char* name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = colour;
    return m;
}

// The layer is copied from the parent at creation, so the whole tree takes the layer the rig's
// object has when Build runs.
GameObject& Joint(engine::Transform& parent, const char* name, Vec3 local) {
    GameObject& o = engine::CreateObject(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(local);
    o.SetLayer(parent.gameObject().layer());
    return o;
}

// Each mesh gets a child object of its own, so one joint can carry several; the head carries
// three.
void Draw(GameObject& joint, const MeshRef& mesh, const engine::MaterialRef& material,
          float roughness = 0.8f) {
    GameObject& o = Joint(joint.transform(), mesh->name().c_str(), {});
    auto& r = o.AddComponent<engine::MeshRenderer>(mesh, material);
    r.surface.roughness = roughness;
}

// A joint that is unset or already destroyed is skipped.
void SetJoint(const engine::Ref<GameObject>& joint, Quat rotation) {
    if (GameObject* o = joint.Get()) {
        o->transform().SetLocalRotation(rotation);
    }
}

}  // namespace

// Angles mix as plain numbers, not by the shortest turn: halfway from a spinYaw of 1080 to 0 is
// 540, so the body unwinds its turns. t is not clamped here; the caller does that.
RigPose RigPose::Lerp(const RigPose& a, const RigPose& b, float t) {
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    RigPose r;
    r.hipsHeight = l(a.hipsHeight, b.hipsHeight);
    r.hipsPitch = l(a.hipsPitch, b.hipsPitch);
    r.hipsRoll = l(a.hipsRoll, b.hipsRoll);
    r.spinYaw = l(a.spinYaw, b.spinYaw);
    r.chestPitch = l(a.chestPitch, b.chestPitch);
    r.headPitch = l(a.headPitch, b.headPitch);
    for (int i = 0; i < 2; ++i) {
        r.armSwing[i] = l(a.armSwing[i], b.armSwing[i]);
        r.armRaise[i] = l(a.armRaise[i], b.armRaise[i]);
        r.legSwing[i] = l(a.legSwing[i], b.legSwing[i]);
        r.knee[i] = l(a.knee[i], b.knee[i]);
    }
    return r;
}

// Returns the largest single difference, not a sum. Height is multiplied by 100 so it compares
// with degrees: 0.05 of height counts as 5.
float RigPose::Difference(const RigPose& a, const RigPose& b) {
    float d = std::abs(a.hipsHeight - b.hipsHeight) * 100;
    for (const auto& [x, y] : {std::pair{a.hipsPitch, b.hipsPitch},
                               {a.hipsRoll, b.hipsRoll},
                               {a.spinYaw, b.spinYaw},
                               {a.chestPitch, b.chestPitch},
                               {a.headPitch, b.headPitch}}) {
        d = std::max(d, std::abs(x - y));
    }
    for (int i = 0; i < 2; ++i) {
        d = std::max({d, std::abs(a.armSwing[i] - b.armSwing[i]),
                      std::abs(a.armRaise[i] - b.armRaise[i]),
                      std::abs(a.legSwing[i] - b.legSwing[i]), std::abs(a.knee[i] - b.knee[i])});
    }
    return d;
}

// Depends on its arguments alone, so a cross-fade can evaluate two states side by side. Index 0 of
// each pair is the left limb, 1 the right. An unknown state name falls through to the idle pose.
RigPose FootballerRig::Evaluate(std::string_view state, float t) {
    RigPose p;
    // A NaN or infinite time would otherwise spread into the joint rotations.
    t = std::isfinite(t) ? t : 0.0f;
    // The cyclic states use this fraction of t (2.25 gives 0.25). One-shot states use t itself,
    // and Phase holds their last pose once t passes 1.
    const float loop = t - std::floor(t);
    if (state == "Run" || state == "Dash") {
        const bool dash = state == "Dash";
        const float s = Wave(loop);
        const float stride = dash ? 55.0f : 40.0f;
        // Negative swing brings a limb forward. At loop 0.25 a run has s = 1: left leg -40, right
        // leg 40, left arm 36, right arm -36, so each arm moves against the leg on its side.
        p.legSwing = {-stride * s, stride * s};
        // The knee folds while the leg swings through behind the body.
        p.knee = {std::max(0.0f, std::cos(kTwoPi * loop)) * 70 + 10,
                  std::max(0.0f, -std::cos(kTwoPi * loop)) * 70 + 10};
        p.armSwing = {stride * 0.9f * s, -stride * 0.9f * s};
        p.armRaise = {10, 10};
        // The absolute cosine peaks twice per cycle, once for each step: hips at +0.01 as the legs
        // pass, -0.04 at full stride.
        p.hipsHeight = -0.04f + 0.05f * std::abs(std::cos(kTwoPi * loop));
        p.hipsPitch = dash ? 28.0f : 12.0f;
        // The head inherits the body's lean, so it tips back by part of it to keep looking ahead:
        // a dash leans 28 and the head gives back 16.8.
        p.headPitch = -p.hipsPitch * 0.6f;
    } else if (state == "Shoot" || state == "Kick") {
        // Wind the right leg back, then whip it through high; the arms balance it.
        const float back = Ease(Phase(t, 0.0f, 0.35f));
        const float through = Ease(Phase(t, 0.35f, 0.6f));
        const float settle = Ease(Phase(t, 0.75f, 1.0f));
        // At t = 0.35 the swing is 60, leg fully back; at 0.6 it is 60 - 150 = -90, leg high in
        // front. It holds until 0.75, then settle brings it to 0 at t = 1.
        const float swing = (60 * back - 150 * through) * (1 - settle);
        p.legSwing = {-10 * (1 - settle), swing};
        // The right knee is bent 90 at the end of the wind-up and opens to 5 as the leg comes
        // through.
        p.knee = {15 * (1 - settle), (85 * back * (1 - through) + 5) * (1 - settle)};
        p.armSwing = {swing * -0.4f, swing * 0.2f};
        p.armRaise = {40 * (1 - settle), 25 * (1 - settle)};
        p.hipsPitch = (-18 * through + 10 * back * (1 - through)) * (1 - settle);
        p.hipsRoll = 6 * through * (1 - settle);
        p.headPitch = 20 * (1 - settle);
    } else if (state == "Tackle") {
        // Slide in low on the hip, leading leg out straight, the other tucked under.
        const float in = Ease(Phase(t, 0.0f, 0.2f));
        const float out = Ease(Phase(t, 0.8f, 1.0f));
        // One envelope scales the whole slide: 0 at the start, 1 from t = 0.2 to 0.8, 0 again at t
        // = 1, so the pose enters and leaves without a jump.
        const float k = in * (1 - out);
        p.hipsHeight = -0.62f * k;
        p.hipsPitch = -55 * k;
        p.hipsRoll = -15 * k;
        p.legSwing = {-35 * k, 45 * k};
        p.knee = {5 * k, 100 * k};
        p.armSwing = {-40 * k, 60 * k};
        p.armRaise = {70 * k, 45 * k};
        p.headPitch = 40 * k;
    } else if (state == "Hit" || state == "Bomb" || state == "BombFall") {
        // Knocked flat on the back, then (Hit) back on the feet.
        const bool getsUp = state == "Hit";
        const float fall = Ease(Phase(t, 0.0f, getsUp ? 0.25f : 0.35f));
        // Only Hit rises, between t = 0.7 and 1. For the bomb states this stays 0, so k stays at 1
        // after the fall and the player remains down.
        const float rise = getsUp ? Ease(Phase(t, 0.7f, 1.0f)) : 0.0f;
        const float k = fall * (1 - rise);
        p.hipsHeight = -0.78f * k;
        p.hipsPitch = -85 * k;
        p.legSwing = {-15 * k, -30 * k};
        p.knee = {30 * k, 10 * k};
        p.armSwing = {-20 * k, -30 * k};
        p.armRaise = {110 * k, 95 * k};
        p.headPitch = 25 * k;
    } else if (state == "Tornado") {
        // Three whole turns per unit of t, so the angle matches up where the cycle restarts.
        p.spinYaw = 360 * 3 * t;
        p.armRaise = {88, 88};
        p.hipsHeight = 0.12f * std::abs(Wave(loop * 3));
        p.legSwing = {-10, 10};
    } else if (state == "Victory1" || state == "Victory2") {
        const float jumps = state == "Victory1" ? 3.0f : 2.0f;
        // Half a sine wave per jump: with 3 jumps the feet land at t = 1/3, 2/3 and 1. The knees
        // bend 40 on landing and straighten at the top, where hop is 1.
        const float hop = std::abs(std::sin(kTwoPi * 0.5f * jumps * t));
        p.hipsHeight = 0.35f * hop;
        p.armRaise = {160 + 10 * hop, 160 + 10 * hop};
        p.armSwing = {-10, -10};
        p.knee = {40 * (1 - hop), 40 * (1 - hop)};
        p.legSwing = {-20 * (1 - hop), -20 * (1 - hop)};
        p.headPitch = -25;
        if (state == "Victory2") {
            p.spinYaw = 360 * t;
        }
    } else if (state == "Defeat1" || state == "Defeat2") {
        // The slump is complete at t = 0.3 and then holds.
        const float k = Ease(Phase(t, 0.0f, 0.3f));
        p.headPitch = 45 * k;
        p.chestPitch = 22 * k;
        p.armSwing = {-8 * k, -8 * k};
        p.hipsHeight = -0.03f * k;
        // Replaces the hips and arms set above but keeps the bowed head and chest.
        if (state == "Defeat2") {
            // Down on the knees, hands on the thighs.
            p.hipsHeight = -0.4f * k;
            p.legSwing = {-10 * k, -10 * k};
            p.knee = {100 * k, 100 * k};
            p.armSwing = {-30 * k, -30 * k};
        }
    } else {
        // Idle: weight on the feet, a slow breath.
        const float breath = Wave(loop);
        p.hipsHeight = 0.01f * breath;
        p.chestPitch = 2 * breath;
        p.armRaise = {8 + 2 * breath, 8 + 2 * breath};
        p.armSwing = {-4, -4};
        p.knee = {6, 6};
        p.legSwing = {-3, -3};
        p.headPitch = -3 * breath;
    }
    return p;
}

// A rig is built once; a second call returns at once, so a different dress has no effect on it.
void FootballerRig::Build(const Dress& dress) {
    if (built()) {
        return;
    }
    const Parts& parts = SharedParts();
    engine::MaterialRef kit = dress.kit;
    if (!kit) {
        kit = Plain({1, 1, 1, 1}, "Kit");
        kit->mainTexture =
            std::make_shared<engine::Texture>(engine::Texture{"kit",
                                                              "kit:plain",
                                                              {{0.9f, 0.9f, 0.9f, 1},
                                                               {0.2f, 0.2f, 0.2f, 1},
                                                               {0.9f, 0.9f, 0.9f, 1},
                                                               {0.1f, 0.1f, 0.1f, 1}},
                                                              {}});
    }
    const engine::MaterialRef skin =
        dress.skin ? dress.skin : Plain({0.93f, 0.75f, 0.6f, 1}, "Skin");
    const engine::MaterialRef hair = Plain(dress.hair, "Hair");
    const engine::MaterialRef boots = Plain(dress.boots, "Boots");
    const engine::MaterialRef plain = Plain({1, 1, 1, 1}, "Plain");
    const engine::MaterialRef gloves = Plain(dress.gloveColour, "Gloves");

    // The shapes are modelled for a height of 1.8, so 1.98 gives a scale of 1.1. The clamp keeps a
    // zero or extreme height from collapsing or blowing up the rig.
    const float scale = std::clamp(dress.height / 1.8f, 0.5f, 2.0f);
    // Unscaled, since the root carries the scale. Down the leg, 0.95 - 0.06 - 0.42 - 0.44 = 0.03
    // leaves the boot's centre just above the root's origin.
    standHeight_ = 0.95f;
    GameObject& root = Joint(transform(), "Rig", {});
    root.transform().SetLocalScale({scale, scale, scale});
    GameObject& hips = Joint(root.transform(), "Hips", {0, standHeight_, 0});
    Draw(hips, parts.shorts, kit);
    GameObject& chest = Joint(hips.transform(), "Chest", {0, 0.06f, 0});
    Draw(chest, parts.torso, kit);
    GameObject& head = Joint(chest.transform(), "Head", {0, 0.6f, 0});
    Draw(head, parts.head, skin);
    Draw(head, parts.hair, hair);
    Draw(head, parts.eye, plain);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        GameObject& shoulder =
            Joint(chest.transform(), i == 0 ? "ShoulderL" : "ShoulderR", {side * 0.25f, 0.5f, 0});
        Draw(shoulder, parts.upperArm, kit);
        Draw(shoulder, parts.forearm, skin);
        if (dress.gloves) {
            Draw(shoulder, parts.glove, gloves);
        }
        GameObject& hip =
            Joint(hips.transform(), i == 0 ? "HipL" : "HipR", {side * 0.1f, -0.06f, 0});
        Draw(hip, parts.thigh, skin);
        GameObject& knee = Joint(hip.transform(), i == 0 ? "KneeL" : "KneeR", {0, -0.42f, 0});
        Draw(knee, parts.shin, kit);
        Draw(knee, parts.boot, boots, 0.4f);
        shoulders_[static_cast<std::size_t>(i)] = shoulder;
        hipJoints_[static_cast<std::size_t>(i)] = hip;
        knees_[static_cast<std::size_t>(i)] = knee;
    }
    hips_ = hips;
    chest_ = chest;
    head_ = head;
    // Must follow the storing of the joints above, since Apply reaches them through those refs.
    Apply(Evaluate("Idle", 0));
}

void FootballerRig::Apply(const RigPose& pose) {
    current_ = pose;
    if (GameObject* hips = hips_.Get()) {
        hips->transform().SetLocalPosition({0, standHeight_ + pose.hipsHeight, 0});
        // The spin is the outer rotation, so the body turns about the upright axis and its lean
        // turns with it. In the other order it would spin about its own tilted axis.
        hips->transform().SetLocalRotation(Quat::Euler(0, pose.spinYaw, 0) *
                                           Quat::Euler(pose.hipsPitch, 0, pose.hipsRoll));
    }
    SetJoint(chest_, Quat::Euler(pose.chestPitch, 0, 0));
    SetJoint(head_, Quat::Euler(pose.headPitch, 0, 0));
    for (std::size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;  // roll that lifts the arm away from the body
        // The swing acts first, then the raise tilts the swung arm outwards. A left armRaise of 90
        // becomes a roll of -90, which points the arm along -x.
        SetJoint(shoulders_[i],
                 Quat::Euler(0, 0, side * -pose.armRaise[i]) * Quat::Euler(pose.armSwing[i], 0, 0));
        SetJoint(hipJoints_[i], Quat::Euler(pose.legSwing[i], 0, 0));
        SetJoint(knees_[i], Quat::Euler(pose.knee[i], 0, 0));
    }
}

void FootballerRig::LateUpdate() {
    if (!built()) {
        return;
    }
    // An Animator takes precedence, so keeper matters only on an object without one. With neither,
    // the rig stays in the last pose applied.
    if (const auto* animator = gameObject().GetComponent<engine::Animator>()) {
        const engine::AnimatorPose a = animator->pose();
        RigPose pose = Evaluate(a.state, a.normalizedTime);
        if (a.crossFading()) {
            // A blend of 0 shows the previous state and 1 the new one.
            pose = RigPose::Lerp(Evaluate(a.previousState, a.previousNormalizedTime), pose,
                                 engine::Clamp01(a.blend));
        }
        Apply(pose);
        return;
    }
    if (keeper) {
        // Ready crouch, arms out, leaning towards the side the ball is on.
        float target = 0;
        if (GameObject* ball = watch.Get()) {
            const Vec3 local = transform().InverseTransformPoint(ball->transform().position());
            // A ball 1 unit to the side asks for a lean of 9 degrees; the limit of 22 is reached
            // at about 2.4 units. Without a ball the target stays 0 and the keeper straightens up.
            target = std::clamp(local.x * 9.0f, -22.0f, 22.0f);
        }
        const float dt = engine::Time::deltaTime();
        // Closes a share of the remaining gap each frame: 12% at 0.02 s. The clamp makes a frame
        // longer than 1/6 s land on the target instead of overshooting it.
        lean_ += (target - lean_) * engine::Clamp01(dt * 6);
        const float breath = static_cast<float>(std::sin(engine::Time::time() * 3.0));
        RigPose p;
        p.hipsHeight = -0.1f + 0.01f * breath;
        p.hipsPitch = 18;
        p.hipsRoll = -lean_;
        p.headPitch = -14;
        p.legSwing = {-22, -22};
        p.knee = {40, 40};
        p.armSwing = {-35, -35};
        // The arms shift against each other with the lean; as lean_ stays within 22 either way,
        // each keeps between 23 and 67 degrees.
        p.armRaise = {45 + lean_, 45 - lean_};
        Apply(p);
    }
}
