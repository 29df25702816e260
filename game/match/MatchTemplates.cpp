#include "game/match/MatchTemplates.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/FootballerLook.h"
#include "game/match/PlayerController.h"
#include "game/match/StadiumLook.h"
#include "game/state/Catalog.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Vec3;

namespace {

void BuildBall(GameObject& root) {
    root.SetTag("Disc");
    auto& collider = root.AddComponent<engine::SphereCollider>(MatchTemplates::kBallRadius);
    collider.SetBounciness(0.55f);
    collider.SetFriction(0.4f);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(0.45f);
    body.SetDrag(0.35f);
    body.SetAngularDrag(0.6f);
    body.SetCollisionDetection(engine::CollisionDetection::Continuous);
    root.AddComponent<Disc>();
}

GameObject& Child(GameObject& parent, const char* name, Vec3 local) {
    GameObject& child = engine::CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(local);
    return child;
}

// The common body of both sides. Child order matters: the user's marker rides on child 3.
void BuildFootballer(GameObject& root, int character, bool enemy) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(70.0f);
    body.SetDrag(0.5f);
    body.SetFreezeRotation(true);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(MatchTemplates::kFootballerRadius);
    capsule.SetHeight(MatchTemplates::kFootballerHeight);
    capsule.SetCenter({0, MatchTemplates::kFootballerHeight / 2, 0});
    capsule.SetFriction(0.0f);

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
    if (const PlayerProfile* profile = PlayerProfile::instance.Get()) {
        look.kit = enemy ? profile->enemyKiMatrial : profile->playerKitMaterial;
        look.skin = profile->GetSkin(character);
    }

    GameObject& mesh = Child(root, "Mesh", {});
    mesh.SetTag(enemy ? "EnemyCollider" : "PlayerMesh");
    Child(root, "Feet", {0, 0.05f, 0});
    Child(root, "BallPoint", {0, MatchTemplates::kBallRadius, 0.6f});
    Child(root, "MarkerAnchor", {0, MatchTemplates::kFootballerHeight + 0.45f, 0});
}

void BuildPlayer(GameObject& root, int character) {
    root.SetTag("Player");
    root.SetLayer(engine::Layers::kPlayer);
    BuildFootballer(root, character, false);
    root.AddComponent<PlayerController>();
}

void BuildEnemy(GameObject& root, int character) {
    root.SetTag("Enemy");
    root.SetLayer(engine::Layers::NameToLayer("Enemy"));
    BuildFootballer(root, character, true);
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(MatchTemplates::kFootballerRadius);
    agent.SetHeight(MatchTemplates::kFootballerHeight);
    agent.SetStoppingDistance(0.3f);
    agent.SetAngularSpeed(540.0f);
    root.AddComponent<AIControl>();
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MatchTemplates::FootballerController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        std::string error;
        auto c = engine::AnimatorController::LoadFile(
            engine::Paths::Content("animators/footballer.json"), error);
        if (!c) {
            engine::Log::Error("footballer animations not loaded: " + error);
        }
        return c;
    }();
    return controller;
}

void MatchTemplates::Register() {
    engine::Resources::Register("Ball", BuildBall);
    const int characters = static_cast<int>(Catalog::Shared().characters.size());
    for (int i = 0; i < characters; ++i) {
        engine::Resources::Register("Players/Player_" + std::to_string(i),
                                    [i](GameObject& root) { BuildPlayer(root, i); });
        engine::Resources::Register("Enemy/Enemy_" + std::to_string(i),
                                    [i](GameObject& root) { BuildEnemy(root, i); });
    }
    for (int i = 0; i < Catalog::kStadiums; ++i) {
        engine::Resources::Register("Stadiums/Stadium_" + std::to_string(i), [i](GameObject& root) {
            root.AddComponent<StadiumLook>().stadium = i;
        });
    }
}
