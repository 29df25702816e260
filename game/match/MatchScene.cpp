/*
 * Turns the match layout text into a scene. Parse fills a MatchLayout and checks its ranges;
 * Register stores it and hands the scene system two build steps. The first lays the ground, goals
 * and keepers, the second adds the HUD, the driver, the cards and the camera. A BuiltSoFar shared
 * by both carries objects from the first step to the second, so they must run in that order. The
 * pitch is centred on the origin, with x along its length, z across it and the ground at height 0.
 */
#include "game/match/MatchScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/FileText.h"
#include "engine/data/DataReader.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/CameraMotion.h"
#include "game/match/CoachingHud.h"
#include "game/match/EffectLook.h"
#include "game/match/GameLogic.h"
#include "game/match/GoalKeeper.h"
#include "game/match/GoalTrigger.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchHud.h"
#include "game/match/MatchManager.h"
#include "game/match/MatchRules.h"
#include "game/match/PitchLook.h"
#include "game/match/PlayerGoalBoundary.h"
#include "game/match/PowerCardManager.h"
#include "game/match/PowerUpSpawner.h"
#include "game/match/SeatHud.h"
#include "game/match/Testing.h"
#include "game/state/GameSettings.h"
#include "game/state/PlayerProfile.h"

using engine::DataReader;
using engine::GameObject;
using engine::Need;
using engine::Quat;
using engine::Vec3;

namespace {

// ------------------------------------------------------------------ reading the layout

// Room for any place on or around a pitch; a value past it is a typing slip.
constexpr float kFar = 1e6f;

void ReadSpot(const DataReader& points, const char* key, MatchLayout::Spot& out) {
    const DataReader p = points.Object(key, Need::Required);
    p.Vector("position", out.position, Need::Required);
    p.Float("yaw", out.yaw, -360, 360);
}

// The keeper object itself is required, but a key left out of it keeps the value already in out,
// so a file may give just what differs from the defaults.
void ReadKeeper(const DataReader& keepers, const char* key, MatchLayout::Keeper& out) {
    const DataReader k = keepers.Object(key, Need::Required);
    k.Float("x", out.x, -kFar, kFar);
    k.Float("minZ", out.minZ, -kFar, kFar);
    k.Float("maxZ", out.maxZ, -kFar, kFar);
    k.Float("yaw", out.yaw, -360, 360);
    k.Float("moveSpeed", out.moveSpeed, 0, 1000);
    k.Float("rotateSpeed", out.rotateSpeed, 0, 1000);
    k.Float("shootDistance", out.shootDistance, 0, 20);
    k.Float("shootForce", out.shootForce, 0, 1000);
    // Compared after both reads, so a lone key is checked against the other's default: minZ 2 with
    // no maxZ fails, because maxZ is still 1. Equal values pass.
    if (out.minZ > out.maxZ) {
        k.Fail("minZ is above maxZ");
    }
}

// Without a camera section the built-in viewpoints stand.
void ReadCamera(const DataReader& doc, MatchLayout& l) {
    const DataReader camera = doc.Object("camera");
    const DataReader list = camera.List("viewpoints", 1, DataReader::kAnySize, Need::Required);
    std::vector<MatchLayout::Viewpoint> views;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataReader v = list.Item(i);
        MatchLayout::Viewpoint view{"View " + std::to_string(i + 1), {}, {}};
        v.Text("name", view.name);
        // The distance test runs only when both points were read, so a missing point is not also
        // measured from the origin. Points closer than 0.1 give no dependable direction for the
        // LookAt in BuildCamera.
        if (v.Vector("position", view.position, Need::Required) &&
            v.Vector("lookAt", view.lookAt, Need::Required) &&
            (view.lookAt - view.position).Length() < 0.1f) {
            v.Fail("lookAt is where the camera stands");
        }
        views.push_back(view);
    }
    int start = 0;
    // The highest index allowed depends on the views just read, so the list comes first: three
    // views accept 0 to 2.
    camera.Int("start", start, 0, static_cast<int>(views.size()) - 1);
    camera.Float("speed", l.cameraSpeed, 0, 100);
    camera.Bool("follow", l.cameraFollows);
    // The list and its start index are replaced together, so the index belongs to the list it was
    // checked against. With no views read both stay as they were, and Parse fills in the default
    // viewpoints.
    if (!views.empty()) {
        l.viewpoints = std::move(views);
        l.startViewpoint = start;
    }
}

void ReadPowerUps(const DataReader& doc, MatchLayout::PowerUps& out) {
    const DataReader p = doc.Object("powerUps");
    p.Bool("enabled", out.enabled);
    p.Float("minX", out.minX, -kFar, kFar);
    p.Float("maxX", out.maxX, -kFar, kFar);
    p.Float("minZ", out.minZ, -kFar, kFar);
    p.Float("maxZ", out.maxZ, -kFar, kFar);
    p.Float("height", out.height, 0, 5);
    p.Float("minTime", out.minTime, 0.1f, 600);
    p.Float("maxTime", out.maxTime, 0.1f, 600);
    // Each pair is compared once its values are in, defaults included: minX 6 alone fails against
    // the default maxX 5. BuildPowers passes these bounds to the spawner without another check.
    if (out.minX > out.maxX || out.minZ > out.maxZ || out.minTime > out.maxTime) {
        p.Fail("a minimum is above its maximum");
    }
}

// ------------------------------------------------------------------ building

GameObject& Make(const char* name, Vec3 position = {}, GameObject* parent = nullptr) {
    // Parenting comes before the position, so the position is relative to the parent when there is
    // one and to the world otherwise. BuildGoal relies on this to place its parts from the middle
    // of the goal line.
    GameObject& o = engine::CreateObject(name);
    if (parent != nullptr) {
        o.transform().SetParent(&parent->transform(), false);
    }
    o.transform().SetLocalPosition(position);
    return o;
}

GameObject& Spot(const char* name, const MatchLayout::Spot& spot) {
    GameObject& o = Make(name, spot.position);
    o.transform().SetLocalRotation(Quat::Euler(0, spot.yaw, 0));
    return o;
}

// Adds a collider and no Rigidbody, so the box stays where it was put. The boards take their
// bounciness from the layout, the goal frame uses 0.7 and the nets 0.05, so that a net takes the
// pace off the ball.
void StaticBox(GameObject& o, Vec3 size, float bounciness) {
    auto& box = o.AddComponent<engine::BoxCollider>(size);
    box.SetBounciness(bounciness);
    box.SetFriction(0.3f);
}

void BuildPitch(const MatchLayout& l) {
    // The floor is 1 thick and centred at -0.5, which puts its top at height 0. It reaches past
    // the goal lines so that a ball in the goal still has ground under it: with the defaults it is
    // 18 + 2 * (1.1 + 0.4) = 21 long and 11 + 2 * 0.4 = 11.8 wide.
    GameObject& pitch = Make("Pitch", {0, -0.5f, 0});
    StaticBox(pitch,
              {l.length + 2 * (l.goalDepth + l.wallThickness), 1, l.width + 2 * l.wallThickness},
              0.0f);
    // The walkable area is smaller than the floor box: it stops at the pitch lines and leaves out
    // the ground inside the goals and under the boards.
    pitch.AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable,
                                              Vec3{l.length, 1, l.width});
    auto& look = pitch.AddComponent<PitchLook>();
    look.length = l.length;
    look.width = l.width;
    look.wallHeight = l.wallHeight;
    look.goalMouthWidth = l.goalMouthWidth;
    look.goalHeight = l.goalHeight;
    look.goalDepth = l.goalDepth;
    look.postThickness = l.postThickness;

    // Boards round the pitch; the end boards leave the goal mouths open.
    const float t = l.wallThickness;
    const float h = l.wallHeight;
    for (const float side : {-1.0f, 1.0f}) {
        // Half the thickness is added to the centre so that the inner face lies on the pitch edge:
        // a width of 11 and a thickness of 0.4 put the centre at 5.7 and the inner face at 5.5.
        GameObject& wall =
            Make(side < 0 ? "WallSouth" : "WallNorth", {0, h / 2, side * (l.width / 2 + t / 2)});
        StaticBox(wall, {l.length + 2 * t, h, t}, l.bounciness);
        // Each end board fills the line from the goal mouth to the corner. With the defaults it is
        // (11 - 3.6) / 2 = 3.7 long and centred at 1.8 + 1.85 = 3.65, so it spans 1.8 to 5.5.
        const float segment = (l.width - l.goalMouthWidth) / 2;
        for (const float end : {-1.0f, 1.0f}) {
            GameObject& board = Make("EndBoard", {end * (l.length / 2 + t / 2), h / 2,
                                                  side * (l.goalMouthWidth / 2 + segment / 2)});
            StaticBox(board, {t, h, segment}, l.bounciness);
        }
    }

    // The fence: a clearance or a lifted shot would otherwise fly over the boards and out of
    // the match for good, or come to rest on top of a board or a goal's roof.
    const float top = l.fenceHeight;
    // The fence over a goal starts at the top of the crossbar, 1.6 + 0.12 = 1.72 by default. A
    // goal as tall as the fence would give a box of zero or negative height, so the lower edge is
    // held at least 0.01 below the top.
    const float overBar = std::min(l.goalHeight + l.postThickness, top - 0.01f);
    const float segment = (l.width - l.goalMouthWidth) / 2;
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& fence = Make("SideFence", {0, (h + top) / 2, side * (l.width / 2 + t / 2)});
        StaticBox(fence, {l.length + 2 * t, top - h, t}, l.bounciness);
        const float x = side * (l.length / 2 + t / 2);
        for (const float half : {-1.0f, 1.0f}) {
            GameObject& high =
                Make("EndFence", {x, (h + top) / 2, half * (l.goalMouthWidth / 2 + segment / 2)});
            StaticBox(high, {t, top - h, segment}, l.bounciness);
        }
        GameObject& mouth = Make("FenceOverGoal", {x, (overBar + top) / 2, 0});
        StaticBox(mouth, {t, top - overBar, l.goalMouthWidth}, l.bounciness);
    }
    // The lid is 0.5 thick and raised by half of that, so its underside meets the top of the
    // fence.
    GameObject& lid = Make("Lid", {0, top + 0.25f, 0});
    StaticBox(lid, {l.length + 2 * t, 0.5f, l.width + 2 * t}, l.bounciness);
}

// One goal frame at an end of the pitch: posts, crossbar, net walls and the trigger volume
// behind the line. end is -1 for the user's goal (negative x) and +1 for the opponent's.
GameObject& BuildGoal(const MatchLayout& l, float end, GameObject*& trigger) {
    // The parts are children placed from the middle of the goal line. Multiplying their x by end
    // points them away from the pitch at either end, without turning the goal.
    GameObject& goal = Make(end < 0 ? "PlayerGoal" : "EnemyGoal", {end * l.length / 2, 0, 0});
    const float p = l.postThickness;
    const float halfMouth = l.goalMouthWidth / 2;
    for (const float side : {-1.0f, 1.0f}) {
        // Half the post's thickness is added on both axes, so it stands behind the line and
        // outside the mouth, and the full goalMouthWidth stays free between the inner faces.
        GameObject& post =
            Make("Post", {end * p / 2, l.goalHeight / 2, side * (halfMouth + p / 2)}, &goal);
        StaticBox(post, {p, l.goalHeight, p}, 0.7f);
        GameObject& sideNet = Make(
            "SideNet", {end * l.goalDepth / 2, l.goalHeight / 2, side * (halfMouth + p)}, &goal);
        StaticBox(sideNet, {l.goalDepth, l.goalHeight, 0.05f}, 0.05f);
    }
    GameObject& bar = Make("Crossbar", {end * p / 2, l.goalHeight + p / 2, 0}, &goal);
    StaticBox(bar, {p, p, l.goalMouthWidth + 2 * p}, 0.7f);
    GameObject& back = Make("BackNet", {end * l.goalDepth, l.goalHeight / 2, 0}, &goal);
    StaticBox(back, {0.05f, l.goalHeight, l.goalMouthWidth}, 0.05f);
    GameObject& roof = Make("RoofNet", {end * l.goalDepth / 2, l.goalHeight + p, 0}, &goal);
    StaticBox(roof, {l.goalDepth, 0.05f, l.goalMouthWidth}, 0.05f);
    // The user scores in the opponent's goal (+x). A ball too fast to be seen inside the
    // trigger volume still meets the back net, so both count (once, whichever comes first).
    const bool isPlayerGoal = end > 0;
    // The flag says who scores here, not whose goal it is: it is true on the object named
    // EnemyGoal and false on the one named PlayerGoal.
    back.AddComponent<GoalTrigger>().isPlayerGoal = isPlayerGoal;
    if (!isPlayerGoal) {
        goal.AddComponent<PlayerGoalBoundary>();
    }
    goal.AddComponent<engine::NavMeshSource>(
        engine::NavMeshSourceKind::Obstacle,
        Vec3{l.goalDepth, l.goalHeight, l.goalMouthWidth + 2 * p},
        Vec3{end * l.goalDepth / 2, l.goalHeight / 2, 0});

    // The ball counts once it is wholly over the line.
    GameObject& t =
        Make("GoalTrigger", {end * (0.45f + l.goalTriggerDepth / 2), l.goalHeight / 2, 0}, &goal);
    // The volume begins 0.45 behind the goal line and is goalTriggerDepth deep. With the defaults
    // its centre is 0.45 + 0.4 = 0.85 behind the line and it spans 0.45 to 1.25, reaching past the
    // back net at 1.1.
    auto& volume = t.AddComponent<engine::BoxCollider>(
        Vec3{l.goalTriggerDepth, l.goalHeight, l.goalMouthWidth});
    volume.SetTrigger(true);
    t.AddComponent<GoalTrigger>().isPlayerGoal = isPlayerGoal;
    trigger = &t;
    return goal;
}

GameObject& BuildKeeper(const char* name, const MatchLayout::Keeper& k, bool isPlayerGk) {
    GameObject& o = Make(name, {k.x, 0, 0});
    o.transform().SetLocalRotation(Quat::Euler(0, k.yaw, 0));
    o.SetTag("GoalKeeper");
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    // The centre sits at half this height, 1.85 / 2 = 0.925, so the capsule's foot rests on the
    // ground. Change the two together.
    capsule.SetHeight(1.85f);
    capsule.SetCenter({0, 0.925f, 0});
    auto& keeper = o.AddComponent<GoalKeeper>();
    keeper.isPlayerGk = isPlayerGk;
    keeper.isOwnGK = isPlayerGk;
    keeper.minz = k.minZ;
    keeper.maxZ = k.maxZ;
    keeper.gkMoveSpeed = k.moveSpeed;
    keeper.gkRotateSpeed = k.rotateSpeed;
    keeper.ballShootDistance = k.shootDistance;
    keeper.ballShootForce = k.shootForce;
    keeper.iceVfxPos = Make("IcePos", {0, 0.9f, 0}, &o).transform();
    return o;
}

void BuildPowers(const MatchLayout& l, GameLogic& logic, const MatchHudParts& hud) {
    auto& effects = logic.gameObject().AddComponent<MatchEffects>();
    effects.iceVfx = engine::Resources::Load("Vfx/Ice");
    effects.magnetEffect = engine::Resources::Load("Vfx/Magnet");
    effects.dizzyVfx = engine::Resources::Load("Vfx/Dizzy");
    effects.ballFireVfx = engine::Resources::Load("Vfx/BallFire");
    effects.shieldVfx = engine::Resources::Load("Vfx/Shield");
    effects.tornadoVfx = engine::Resources::Load("Vfx/Tornado");
    effects.bombVfx = engine::Resources::Load("Vfx/Bomb");
    if (const engine::Prefab* confetti = engine::Resources::Load("Vfx/Confetti")) {
        // Confetti is created once here and left switched off until it is wanted, while the other
        // effects are stored as prefabs.
        engine::Ref<GameObject> c = engine::Instantiate(*confetti, {0, 3, 0});
        if (GameObject* o = c.Get()) {
            if (auto* look = o->GetComponent<EffectLook>()) {
                look->lifetime = 4;
            }
            o->SetActive(false);
        }
        effects.confetti = c;
    }

    auto& cards = Make("PowerCardManager").AddComponent<PowerCardManager>();
    cards._powerCardObj = engine::Resources::Load("UI/PowerCard");
    if (hud.cardHolder != nullptr) {
        cards._cardHolder = *hud.cardHolder;
    }

    // The field power-up buttons fire the user's power through the driver, which also
    // clears the waiting pick-up.
    const auto bind = [](GameObject* button, void (GameLogic::*power)(bool)) {
        if (button == nullptr) {
            return;
        }
        if (auto* b = button->GetComponent<engine::Button>()) {
            // The handler captures just the member pointer and looks up the driver at the moment
            // of the tap, so it does not hold on to a driver that may be gone by then. Without a
            // driver the tap does nothing.
            b->onClick.Add([power] {
                if (GameLogic* driver = GameLogic::instance()) {
                    (driver->*power)(false);
                }
            });
        }
    };
    if (HudButtonListener* listener = hud.hud) {
        bind(listener->freezeBtn.Get(), &GameLogic::FreezePlayer);
        bind(listener->freezeGKBtn.Get(), &GameLogic::FreezeGK);
        bind(listener->powerSnatchBtn.Get(), &GameLogic::MagnetBall);
    }

    // Field power-ups are picked up through the single player's HUD buttons: two people
    // play with their cards only.
    if (l.powerUps.enabled && !MatchRules::Current().OpponentIsPerson()) {
        GameObject& o = Make("PowerUpSpawner", {0, l.powerUps.height, 0});
        auto& spawner = o.AddComponent<PowerUpSpawner>();
        spawner.minX = l.powerUps.minX;
        spawner.maxX = l.powerUps.maxX;
        spawner.minZ = l.powerUps.minZ;
        spawner.maxZ = l.powerUps.maxZ;
        spawner.minTimeToSpawn = l.powerUps.minTime;
        spawner.maxTimeToSpawn = l.powerUps.maxTime;
        for (const char* path : {"PowerUps/FreezePlayer", "PowerUps/FreezeGK", "PowerUps/Dash"}) {
            // A prefab that fails to load is left out, so the spawner gets no null entries from
            // here, but its list may hold fewer than three or none.
            if (const engine::Prefab* prefab = engine::Resources::Load(path)) {
                spawner.powerUps.push_back(prefab);
            }
        }
    }
}

void BuildCamera(const MatchLayout& l, const MatchHudParts& hud) {
    GameObject& rig = Make("MatchCamera");
    rig.SetTag("MainCamera");
    auto& motion = rig.AddComponent<CameraMotion>();
    GameObject& points = Make("CameraPoints");
    for (const MatchLayout::Viewpoint& view : l.viewpoints) {
        GameObject& p = Make(view.name.c_str(), view.position, &points);
        p.transform().LookAt(view.lookAt);
        motion.cameraPositions.push_back(p.transform());
    }
    // This is an index into the positions pushed above, so they must keep the order of the
    // layout's viewpoints.
    motion.currentCameraPtr = l.startViewpoint;
    motion.turnOnMotion = l.cameraFollows;
    motion.cameraSpeed = l.cameraSpeed;
    // The pitch inside its walls, both goals, and a footballer's height over it (a lofted ball a
    // little more).
    motion.keepInViewMin = {-(l.length / 2 + l.goalDepth), 0, -l.width / 2};
    // With the defaults the box to keep in view runs from -10.1 to 10.1 along x (9 + 1.1), from
    // -5.5 to 5.5 across and from 0 to 2.4 in height.
    motion.keepInViewMax = {l.length / 2 + l.goalDepth, 2.4f, l.width / 2};
    // A following view need only show the stretch from the followed ball to the far end of the
    // goal it is nearer: at the edge of the follow window that goal is still in the picture.
    if (l.cameraFollows) {
        // With the defaults the far end of a goal is at 9 + 1.1 = 10.1, so the span is 10.1 less
        // kMaxX. A pitch 2 longer adds 1 to it, as does a goal 1 deeper.
        motion.followSpan = l.length / 2 + l.goalDepth - CameraMotion::kMaxX;
    }
    if (hud.camNumber != nullptr) {
        motion.camNumber = *hud.camNumber;
    }
    if (hud.cameraBtn != nullptr) {
        if (auto* button = hud.cameraBtn->GetComponent<engine::Button>()) {
            button->onClick.Add(&motion, &CameraMotion::OnClick_CameraSwitch);
        }
    }
    motion.matchCenter = Make("MatchCenter").transform();
}

}  // namespace

// Parse uses these when the file gives no viewpoints. startViewpoint is still 0 then, so the first
// entry is the view a match opens with.
std::vector<MatchLayout::Viewpoint> MatchLayout::DefaultViewpoints() {
    return {{"Broadcast", {0, 12.3f, -14.0f}, {0, 0, 0.6f}},
            {"Touchline", {0, 6.5f, -11.5f}, {0, 0, 0.8f}},
            {"High", {0, 17.0f, -8.5f}, {0, 0, 0.4f}}};
}

bool MatchLayout::Parse(const std::string& text, MatchLayout& out, std::string& error) {
    error.clear();
    const DataReader doc = DataReader::Parse(text);
    // Values go into a local layout first, so out is left untouched when the text is bad.
    MatchLayout l;
    // In this order: some ranges hang on values read before them.
    const DataReader pitch = doc.Object("pitch");
    pitch.Float("length", l.length, 6, 200);
    pitch.Float("width", l.width, 4, 120);
    pitch.Float("wallHeight", l.wallHeight, 0.1f, 20);
    pitch.Float("wallThickness", l.wallThickness, 0.05f, 5);
    pitch.Float("bounciness", l.bounciness, 0, 1);
    // The limit follows the wall just read: a wall of 1.2 needs a fence of at least 1.7, which
    // keeps the fence boxes in BuildPitch at a positive height.
    pitch.Float("fenceHeight", l.fenceHeight, l.wallHeight + 0.5f, 50);
    const DataReader goal = doc.Object("goal");
    // On a pitch 11 wide the mouth may be 10.5 at most. That leaves at least 0.25 on either side,
    // so the end boards do not shrink to nothing.
    goal.Float("mouthWidth", l.goalMouthWidth, 0.5f, l.width - 0.5f);
    goal.Float("height", l.goalHeight, 0.3f, 10);
    goal.Float("depth", l.goalDepth, 0.3f, 10);
    goal.Float("postThickness", l.postThickness, 0.02f, 1);
    goal.Float("triggerDepth", l.goalTriggerDepth, 0.1f, l.goalDepth);
    doc.Float("restartTimeAfterGoal", l.restartTimeAfterGoal, 0, 60);
    doc.Float("matchSeconds", l.matchSeconds, 5, 3600);

    const DataReader points = doc.Object("points", Need::Required);
    const DataReader keepers = doc.Object("keepers", Need::Required);
    ReadSpot(points, "playerInsPos", l.playerInsPos);
    ReadSpot(points, "enemyInsPos", l.enemyInsPos);
    ReadSpot(points, "playerStartPos", l.playerStartPos);
    ReadSpot(points, "enemyStartPos", l.enemyStartPos);
    ReadSpot(points, "discStartPos", l.discStartPos);
    ReadSpot(points, "enemyGoalPoint", l.enemyGoalPoint);
    ReadKeeper(keepers, "player", l.playerKeeper);
    ReadKeeper(keepers, "enemy", l.enemyKeeper);
    ReadCamera(doc, l);
    ReadPowerUps(doc, l.powerUps);
    // Reading does not stop at a bad value: failures noted along the way are looked at once, here,
    // so a new field needs no check of its own after its read.
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    if (l.viewpoints.empty()) {
        l.viewpoints = MatchLayout::DefaultViewpoints();
    }
    out = l;
    return true;
}

namespace {

// A local static is built on first use, so the layout exists however early Registered is called.
MatchLayout& Layout() {
    static MatchLayout layout;
    return layout;
}

}  // namespace

bool MatchScene::Register(engine::Engine& engine) {
    const auto file = engine::Paths::Content("scenes/match.json");
    std::string text;
    MatchLayout layout;
    std::string error;
    if (!engine::ReadFileText(file, engine::kDataFileMaxBytes, text, error) ||
        !MatchLayout::Parse(text, layout, error)) {
        engine::Log::Error("match scene not loaded: " + file.string() + ": " + error);
        return false;
    }
    // Reached only after the text was read and checked, so a failure leaves an earlier
    // registration and the stored layout as they were. Steps copies the layout into its closures,
    // so they do not depend on this local.
    engine.scenes().Register("Match", Steps(layout));
    Layout() = layout;
    return true;
}

const MatchLayout& MatchScene::Registered() {
    return Layout();
}

namespace {

// What one step of the build hands to the next. Handles only: the objects live across frames.
struct BuiltSoFar {
    engine::Ref<GameObject> gkPlayer, gkEnemy, playerGoal, enemyGoalTrigger;
};

// The ground: the match's events first (every component of the scene subscribes to them as it
// wakes), the catalog and settings, the pitch, the goals and the keepers.
void BuildGround(const MatchLayout& l, BuiltSoFar& built) {
    engine::CreateObject("MatchEvents").AddComponent<MatchEvents>();
    engine::CreateObject("PlayerProfile").AddComponent<PlayerProfile>();
    engine::CreateObject("GameSettings").AddComponent<GameSettings>().restartTimeAfterGoal =
        l.restartTimeAfterGoal;

    BuildPitch(l);
    // The driver takes the user's goal object but the opponent's trigger, so playerGoalTrigger is
    // filled because BuildGoal needs somewhere to put it and goes no further.
    GameObject* playerGoalTrigger = nullptr;
    GameObject* enemyGoalTrigger = nullptr;
    built.playerGoal = BuildGoal(l, -1, playerGoalTrigger);
    BuildGoal(l, 1, enemyGoalTrigger);
    built.enemyGoalTrigger = enemyGoalTrigger;
    built.gkPlayer = BuildKeeper("GKPlayer", l.playerKeeper, true);
    built.gkEnemy = BuildKeeper("GKEnemy", l.enemyKeeper, false);
}

// The HUD and the driver that holds it, the power cards and the camera.
void BuildDriver(const MatchLayout& l, const BuiltSoFar& built) {
    const MatchHudParts hudParts = MatchHud::Build();
    // The rules are read while the scene is being built, here and again in BuildPowers, so the
    // session's mode must be chosen before the match loads.
    if (MatchRules::Current().OpponentIsPerson()) {
        SeatHud::Build(hudParts.playerNameText, hudParts.opponentNameText);
    }
    GameObject& managerObject = Make("MatchManager");
    auto& manager = managerObject.AddComponent<MatchManager>();
    manager.flagHolder = hudParts.flagHolder;
    manager.playerFlag = hudParts.playerFlag;
    manager.opponentFlag = hudParts.opponentFlag;
    manager.playerCountryText = hudParts.playerCountryText;
    manager.opponentCountryText = hudParts.opponentCountryText;
    manager.playerNameText = hudParts.playerNameText;
    manager.opponentNameText = hudParts.opponentNameText;

    // Off for play; the diagnostics overlay turns it on.
    Make("Testing").AddComponent<Testing>();
    GameObject& logicObject = Make("GameLogic");
    auto& logic = logicObject.AddComponent<GameLogic>();
    // Starts at the full length, not at 0, because the match clock runs down: 60 by default.
    logic.timePassed = l.matchSeconds;
    logic.matchLength = l.matchSeconds;
    logic.playerInsPos = Spot("PlayerInsPos", l.playerInsPos).transform();
    logic.enemyInsPos = Spot("EnemyInsPos", l.enemyInsPos).transform();
    logic.playerStartPos = Spot("PlayerStartPos", l.playerStartPos).transform();
    logic.enemyStartPos = Spot("EnemyStartPos", l.enemyStartPos).transform();
    logic.discStartPos = Spot("DiscStartPos", l.discStartPos).transform();
    logic.enemyGoalPoint = Spot("EnemyGoalPoint", l.enemyGoalPoint).transform();
    logic.gkPlayer = built.gkPlayer;
    logic.gkEnemy = built.gkEnemy;
    logic.playerGoal = built.playerGoal;
    logic.enemyGoalTrigger = built.enemyGoalTrigger;
    logic.timerText = hudParts.timerText;
    // This arrow and the two pool objects below are made empty and switched off, so the driver
    // holds real objects from the start. enemyArrowUI comes from the HUD's coaching part instead,
    // which MatchHud::Build has to supply.
    logic.playerArrowUI = Make("PlayerArrow");
    logic.playerArrowUI->SetActive(false);
    logic.enemyArrowUI = hudParts.coaching->enemyArrowUI;
    logic.playerPool = Make("PlayerPool");
    logic.playerPool->SetActive(false);
    logic.enemyPoolArrow = Make("EnemyPoolArrow");
    logic.enemyPoolArrow->SetActive(false);

    BuildPowers(l, logic, hudParts);
    // After the driver, so that the camera's first frame finds the ball the driver spawns.
    BuildCamera(l, hudParts);
}

}  // namespace

std::vector<engine::SceneManager::Builder> MatchScene::Steps(const MatchLayout& layout) {
    auto built = std::make_shared<BuiltSoFar>();
    // A registered scene keeps these closures and may run them again for a later load, so the
    // first step clears the handles left from the build before. Both hold the layout by value and
    // share one BuiltSoFar, which lives as long as either of them.
    return {
        [layout, built](engine::Engine&) {
            *built = {};
            BuildGround(layout, *built);
        },
        [layout, built](engine::Engine&) { BuildDriver(layout, *built); },
    };
}

void MatchScene::Build(engine::Engine& engine, const MatchLayout& layout) {
    // Steps is called anew here, so this build has a BuiltSoFar of its own, apart from the one
    // held by a registered scene.
    for (const auto& step : Steps(layout)) {
        step(engine);
    }
}
