#include "game/match/MatchTemplates.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/FootballerLook.h"
#include "game/match/PlayerCollider.h"
#include "game/match/PlayerController.h"
#include "game/match/PowerTemplates.h"
#include "game/match/StadiumLook.h"
#include "game/state/Catalog.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The numbers below were set by playing whole matches headless with a new player's stand-in at
// the keyboard (bench/people.sh: it sees only the picture, reacts a quarter to two fifths of a
// second late and steers with four keys) against the opponent at its saved starting strength:
// a player who only rushes at the ball and the goal wins most first matches, one who chases,
// carries and shoots from the opponent's half wins about half, and one who touches nothing
// concedes two or three goals. The skilled bots keep the regression timelines, not the balance.

// --- the ball. The opponent's saved shot impulse (11, up to 20 after upgrades) gives 16 m/s
// at the start: fast enough to beat a keeper from an angle, slow enough to be seen coming on
// an 18 m pitch.
constexpr float kBallMass = 0.7f;
constexpr float kBallDrag = 0.3f;
constexpr float kBallFollowRate = 9.0f;  // share of the gap to the carry point closed per second
// Spin cap and rolling torque of a carried ball: about the roll of a ball at running pace
// (2 m/s on a 0.22 m radius). Much more and a ball let go spins off across the pitch.
constexpr float kBallRotSpeed = 9.0f;

// --- both footballers. The body collider starts above the ball's top, so a footballer runs
// over a loose ball and takes it at its feet (the possession reach is 0.5 m from the origin at
// the feet) instead of knocking it away; bodies still block each other and lifted balls.
constexpr float kBodyBottom = 0.46f;
constexpr float kFootballerMass = 70.0f;

// --- the user's footballer. With physics steering every step adds moveSpeed of velocity and
// the drag takes away v * drag * dt, so the top speed is moveSpeed / (drag * 0.02): 2.3 m/s
// running (enough over the opponent's 1.4 m/s at the start for a person a third of a second
// late to get away from it with the ball; as quick as it after nine upgrades, slower after
// more), 0.8 m/s while a button is held. The drag also ends a standing slide (5 m/s) after
// about 0.8 m.
constexpr float kUserDrag = 6.0f;
constexpr float kUserMoveSpeed = 0.28f;
constexpr float kUserSlowDownSpeed = 0.096f;
constexpr float kUserRotationSpeed = 12.0f;  // turns round in about a tenth of a second
// Free shot (turned more than 30 degrees off the aim point): up to 13 m/s, lifted by 0.3 of
// that, a driven shot that stays under the bar from a few metres.
constexpr float kUserShootForce = 9.1f;
constexpr float kUserUpwardForce = 0.3f;
// Aimed shot: impulse per metre from the footballer to the aim point, so every aimed shot
// reaches the goal in about a fifth of a second whatever the distance: a keeper standing
// level with the shooter saves it, one that has to cross its goal is beaten.
constexpr float kUserShootForceForGoal = 3.5f;
constexpr float kUserDashForce = 420.0f;  // 6 m/s on 70 kg
constexpr float kUserPossession = 0.5f;

// --- the opponent. Its agent moves it; the drag only damps the knocks of collisions.
constexpr float kEnemyDrag = 10.0f;
// It takes a ball 0.35 m away (to the ball's middle), one the user carries too. Its agent
// follows the ball every frame without a person's delay, so every centimetre of reach is a
// ball taken off a new player: at 0.45 m a player who chased, carried and shot won one first
// match in five, at 0.35 m about half.
constexpr float kEnemyPossession = 0.33f;
// Its agent stops 0.2 m short of where it goes, within that reach of a ball lying still (at
// 0.3 m it stood beside the ball at an idle player's feet and never took it).
constexpr float kEnemyStoppingDistance = 0.2f;
// Run-with-ball spots: between 5 and 8 m out from the user's goal, within 2 m of the middle
// (a spot is never beyond the ball). It carries the ball a few seconds before it shoots, so a
// person has time to chase it and slide in, and it shoots from where the user's keeper saves
// most shots from the middle and is beaten by those from the side.
constexpr float kEnemyMinX = -4.0f, kEnemyMaxX = -1.0f;
constexpr float kEnemyMinZ = -2.0f, kEnemyMaxZ = 2.0f;

void BuildBall(GameObject& root) {
    root.SetTag("Disc");
    auto& collider = root.AddComponent<engine::SphereCollider>(MatchTemplates::kBallRadius);
    collider.SetBounciness(0.55f);
    collider.SetFriction(0.4f);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(kBallMass);
    body.SetDrag(kBallDrag);
    body.SetAngularDrag(0.6f);
    body.SetCollisionDetection(engine::CollisionDetection::Continuous);
    // The keepers play it when they clear the ball; the match's sounds give it its clip.
    root.AddComponent<engine::AudioSource>();
    auto& disc = root.AddComponent<Disc>();
    disc.speedToFollow = kBallFollowRate;
    disc.rotSpeed = kBallRotSpeed;
    disc.radius = MatchTemplates::kBallRadius;
}

GameObject& Child(GameObject& parent, const char* name, Vec3 local) {
    GameObject& child = engine::CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(local);
    child.SetLayer(parent.layer());
    return child;
}

engine::Image& ChargeBar(GameObject& holder, const char* name, float y) {
    GameObject& o = Child(holder, name, {0, y, 0});
    auto& bar = o.AddComponent<engine::Image>();
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    bar.raycastTarget = false;
    o.SetActive(false);  // shown while its button charges
    return bar;
}

// The common body of both sides. Child order matters: the user's marker rides on child 3.
//   0 Mesh (body collider), 1 Feet, 2 BallPoint, 3 MarkerAnchor, 4 IceVfxPos, then per side.
GameObject& BuildFootballer(GameObject& root, int character, bool enemy, float drag) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(kFootballerMass);
    body.SetDrag(drag);
    body.SetUseGravity(false);  // the body collider floats above the turf, the height is held
    body.SetConstraints(engine::kFreezeRotation | engine::kFreezePositionY);

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(MatchTemplates::FootballerController());

    auto& look = root.AddComponent<FootballerLook>();
    look.character = character;
    look.isEnemy = enemy;
    const Catalog& catalog = Catalog::Shared();
    if (character >= 0 && character < static_cast<int>(catalog.characters.size())) {
        const CharacterEntry& c = catalog.characters[static_cast<std::size_t>(character)];
        look.hair = c.hair;
        look.boots = c.boots;
    }
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        look.kit = enemy ? profile->enemyKiMatrial : profile->playerKitMaterial;
        look.skin = profile->GetSkin(character);
    }

    GameObject& mesh = Child(root, "Mesh", {});
    mesh.SetTag(enemy ? "EnemyCollider" : "PlayerMesh");
    const float height = MatchTemplates::kFootballerHeight - kBodyBottom;
    auto& capsule = mesh.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(MatchTemplates::kFootballerRadius);
    capsule.SetHeight(height);
    capsule.SetCenter({0, kBodyBottom + height / 2, 0});
    capsule.SetFriction(0.0f);
    Child(root, "Feet", {0, 0.05f, 0});
    Child(root, "BallPoint", {0, MatchTemplates::kBallRadius, 0.6f});
    Child(root, "MarkerAnchor", {0, MatchTemplates::kFootballerHeight + 0.45f, 0});
    Child(root, "IceVfxPos", {0, 0.9f, 0});
    return mesh;
}

void BuildPlayer(GameObject& root, int character) {
    root.SetTag("Player");
    root.SetLayer(engine::Layers::kPlayer);
    GameObject& mesh = BuildFootballer(root, character, false, kUserDrag);
    GameObject& bars = Child(root, "ChargeBars", {0, MatchTemplates::kFootballerHeight + 0.2f, 0});

    auto& controller = root.AddComponent<PlayerController>();
    controller.powerSlider = ChargeBar(bars, "PowerSlider", 0);
    controller.hitSlider = ChargeBar(bars, "HitSlider", 0);
    controller.movementType = PlayerController::MovementType::WithPhysics;
    controller.moveSpeed = kUserMoveSpeed;
    controller.normalSpeed = kUserMoveSpeed;
    controller.slowDownSpeed = kUserSlowDownSpeed;
    controller.rotationSpeed = kUserRotationSpeed;
    controller.shootForce = kUserShootForce;
    controller.shootForceForGoal = kUserShootForceForGoal;
    controller.upwardForce = kUserUpwardForce;
    controller.iceVfxPos = root.transform().Find("IceVfxPos");
    controller.dashForce = kUserDashForce;
    controller.minPossessionDistance = kUserPossession;
    mesh.AddComponent<PlayerCollider>().playerController = controller;
}

// The opponent's body played by a second person: the user's controller and charge bars,
// on the opponent's side, tag and kit (the keepers, the view and the goals tell sides by them).
void BuildRival(GameObject& root, int character) {
    BuildPlayer(root, character);
    root.SetTag("Enemy");
    root.SetLayer(engine::Layers::NameToLayer("Enemy"));
    if (auto* look = root.GetComponent<FootballerLook>()) {
        look->isEnemy = true;
        if (const PlayerProfile* profile = PlayerProfile::instance()) {
            look->kit = profile->enemyKiMatrial;
        }
    }
    if (engine::Transform* mesh = root.transform().Find("Mesh")) {
        mesh->gameObject().SetTag("EnemyCollider");
        mesh->gameObject().SetLayer(root.layer());
    }
    root.GetComponent<PlayerController>()->side = Disc::MyOwner::ENEMY;
}

void BuildEnemy(GameObject& root, int character) {
    root.SetTag("Enemy");
    root.SetLayer(engine::Layers::NameToLayer("Enemy"));
    BuildFootballer(root, character, true, kEnemyDrag);
    GameObject& dizzy =
        Child(root, "DizzyVfxPos", {0, MatchTemplates::kFootballerHeight + 0.1f, 0});
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(MatchTemplates::kFootballerRadius);
    agent.SetHeight(MatchTemplates::kFootballerHeight);
    agent.SetStoppingDistance(kEnemyStoppingDistance);
    agent.SetAngularSpeed(540.0f);
    auto& ai = root.AddComponent<AIControl>();
    ai.minPossessionDistance = kEnemyPossession;
    ai.minX = kEnemyMinX;
    ai.maxX = kEnemyMaxX;
    ai.minZ = kEnemyMinZ;
    ai.maxZ = kEnemyMaxZ;
    ai.iceVfxPos = root.transform().Find("IceVfxPos");
    ai.dizzyVfxPos = dizzy.transform();
    ai.lineStartColor = {1, 0.9f, 0.2f, 1};
    ai.lineEndColor = {1, 0.2f, 0.1f, 1};
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MatchTemplates::FootballerController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        std::string error;
        // The reader has said what is wrong with the file; the app stops at start without it.
        return engine::AnimatorController::LoadFile(
            engine::Paths::Content("animators/footballer.json"), error);
    }();
    return controller;
}

void MatchTemplates::Register() {
    PowerTemplates::Register();
    engine::Resources::Register("Ball", BuildBall);
    const int characters = static_cast<int>(Catalog::Shared().characters.size());
    for (int i = 0; i < characters; ++i) {
        engine::Resources::Register("Players/Player_" + std::to_string(i),
                                    [i](GameObject& root) { BuildPlayer(root, i); });
        engine::Resources::Register("Enemy/Enemy_" + std::to_string(i),
                                    [i](GameObject& root) { BuildEnemy(root, i); });
        engine::Resources::Register("Rivals/Rival_" + std::to_string(i),
                                    [i](GameObject& root) { BuildRival(root, i); });
    }
    for (int i = 0; i < Catalog::kStadiums; ++i) {
        engine::Resources::Register("Stadiums/Stadium_" + std::to_string(i), [i](GameObject& root) {
            root.AddComponent<StadiumLook>().stadium = i;
        });
    }
}
