/*
 * Builds the props of a challenge level from its definition and holds the rules that react when
 * something touches them. ChallengeLevel::Build makes a root and hangs each prop under it as plain
 * objects with a collider, a look and a rule component. The rules answer contacts: they check who
 * touched them, then tell the ChallengeController, or raise a match event in the case of the
 * finish area. Flags on the pile, the level and the coin keep one touch from counting twice.
 */
#include "game/modes/ChallengeProps.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/MatchEvents.h"
#include "game/match/PropLook.h"
#include "game/modes/ChallengeController.h"
#include "game/presentation/GameSFX.h"
#include "game/state/GameConstants.h"

using engine::GameObject;
using engine::Vec3;
using Prop = ChallengeScriptable::Prop;

namespace {

constexpr float kBoxMass = 0.25f;  // light enough for a pass to scatter a pile

GameObject& Make(const char* name, GameObject& parent, Vec3 local) {
    GameObject& o = engine::CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(local);
    return o;
}

// The look carries its own size, apart from the collider, so the two may differ, as they do for
// the cones.
void Look(GameObject& o, PropLook::Kind kind, Vec3 size) {
    auto& look = o.AddComponent<PropLook>();
    look.kind = kind;
    look.size = size;
}

void Trigger(GameObject& o, Vec3 size) {
    o.AddComponent<engine::BoxCollider>(size).SetTrigger(true);
}

// A pyramid of boxes, rows wide at the bottom, its broad face to the touchlines (it is shot at
// from across the pitch); the pennant over it is the pile's first child.
void BuildPile(GameObject& level, const Prop& prop) {
    GameObject& pile = Make("BoxPile", level, prop.position);
    const Vec3 box = prop.size;
    const float top = static_cast<float>(prop.rows) * box.y;
    // The pennant has to be made before the boxes: HideFirstChild hides child 0, and a box made
    // first would vanish in its place.
    GameObject& flag = Make("PileFlag", pile, {0, top + 0.05f, 0});
    Look(flag, PropLook::Kind::PileFlag, {0.4f, 0.9f, 0.4f});
    auto& parent = pile.AddComponent<BoxParent>();
    for (int row = 0; row < prop.rows; ++row) {
        // Row 0 is the bottom one. With rows at 3 the rows hold 3, 2 and 1 boxes, six in all.
        const int count = prop.rows - row;
        for (int i = 0; i < count; ++i) {
            // Centres the row on the pile: three boxes stand at -1, 0 and 1 widths, two at -0.5
            // and 0.5, so an upper box rests across two lower ones. The factor 1.02 leaves a gap
            // of 2 % of a width, so neighbours do not start in contact.
            const float x =
                (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * box.x * 1.02f;
            // The position is the box's middle, so half a height is added and the bottom row
            // stands on the ground.
            GameObject& b = Make("Box", pile, {x, (static_cast<float>(row) + 0.5f) * box.y, 0});
            b.SetTag("Box");
            auto& body = b.AddComponent<engine::Rigidbody>();
            body.SetMass(kBoxMass);
            b.AddComponent<engine::BoxCollider>(box).SetFriction(0.5f);
            b.AddComponent<BoxTarget>().boxParent = parent;
            Look(b, PropLook::Kind::Box, box);
        }
    }
}

// A ground area: a trigger volume standing on the pitch with the prop's rule on it.
template <class Rule>
void AreaProp(GameObject& level, const Prop& prop, const char* name, PropLook::Kind kind) {
    // The prop's origin stays on the ground for the look, while the volume is raised by half its
    // height. The rule goes on the object with the collider, where the trigger calls arrive.
    GameObject& o = Make(name, level, prop.position);
    GameObject& volume = Make("Volume", o, {0, prop.size.y / 2, 0});
    Trigger(volume, prop.size);
    volume.AddComponent<Rule>();
    Look(o, kind, prop.size);
}

void BuildProp(GameObject& level, const Prop& prop) {
    switch (prop.kind) {
        case Prop::Kind::FinishArea:
            AreaProp<FinishArea>(level, prop, "FinishArea", PropLook::Kind::FinishArea);
            break;
        case Prop::Kind::BoxPile:
            BuildPile(level, prop);
            break;
        case Prop::Kind::RedCone:
        case Prop::Kind::Obstacle: {
            // Cones and obstacles share one rule; isObstacle decides whether a touch fails the
            // attempt at once or a second later.
            const bool obstacle = prop.kind == Prop::Kind::Obstacle;
            GameObject& o = Make(obstacle ? "Obstacle" : "RedCone", level, prop.position);
            GameObject& solid = Make("Solid", o, {0, prop.size.y / 2, 0});
            // A cone's collider covers 70 % of its footprint, 0.7 by 0.7 for a size of 1 by 1, so
            // a footballer may brush the edge of its volume without a touch. An obstacle blocks
            // its full size.
            solid.AddComponent<engine::BoxCollider>(
                obstacle ? prop.size : Vec3{prop.size.x * 0.7f, prop.size.y, prop.size.z * 0.7f});
            solid.AddComponent<RedCones>().isObstacle = obstacle;
            Look(o, obstacle ? PropLook::Kind::Obstacle : PropLook::Kind::Cone, prop.size);
            break;
        }
        case Prop::Kind::RedArea:
            AreaProp<RedArea>(level, prop, "RedArea", PropLook::Kind::RedArea);
            break;
        case Prop::Kind::Coin: {
            // The coin floats half a unit above its place. Trigger, rule and look share one
            // object, so destroying it removes the whole coin.
            GameObject& o = Make("Coin", level, prop.position + Vec3{0, 0.5f, 0});
            Trigger(o, prop.size);
            o.AddComponent<CoinCollectable>();
            Look(o, PropLook::Kind::Coin, prop.size);
            break;
        }
    }
}

ChallengeController* Controller() {
    return ChallengeController::instance();
}

}  // namespace

// ---------------------------------------------------------------- the level

GameObject& ChallengeLevel::Build(const ChallengeScriptable::Level& definition) {
    GameObject& root = engine::CreateObject("ChallengeLevel");
    // Added before the props, so ChallengeLevel::Of can find it as soon as the first prop exists.
    root.AddComponent<ChallengeLevel>();
    for (const Prop& prop : definition.props) {
        BuildProp(root, prop);
    }
    return root;
}

// Climbs from the prop's own object towards the root, because rules sit at different depths: a
// cone's is on its Solid child, two steps below the level.
ChallengeLevel* ChallengeLevel::Of(const engine::Component& prop) {
    for (engine::Transform* t = &prop.transform(); t != nullptr; t = t->parent()) {
        if (auto* level = t->gameObject().GetComponent<ChallengeLevel>()) {
            return level;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- finish area

void FinishArea::OnTriggerEnter(const engine::Collision& other) {
    // Arrival counts for the ArriveAtPoint end point alone; with another one the area may stand in
    // the level and do nothing.
    ChallengeController* controller = Controller();
    if (!isActiveAndEnabled() || other.tag != "PlayerMesh" || controller == nullptr ||
        controller->GetEndPoint() != ChallengeScriptable::EndPoint::ArriveAtPoint) {
        return;
    }
    if (MatchEvents* events = MatchEvents::Of()) {
        events->endPoint.Raise();
    }
}

// ---------------------------------------------------------------- box piles

void BoxParent::OnEnable() {
    // The pennant also goes when the challenge ends without a hit. OnDisable takes off the same
    // handler, so the event does not call a pile that is gone; the two have to stay a pair.
    if (MatchEvents* events = MatchEvents::Of()) {
        events->callEndChallenge.Add(this, &BoxParent::HideFirstChild);
    }
}

void BoxParent::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->callEndChallenge.Remove(this, &BoxParent::HideFirstChild);
    }
}

void BoxParent::HideFirstChild() {
    // A pile that was hit comes here again at the end of the challenge, which merely hides the
    // pennant a second time.
    if (engine::Transform* first = transform().GetChild(0)) {
        first->gameObject().SetActive(false);
    }
}

void BoxParent::OnHitByBall() {
    // One shot may strike several boxes; the first call gets through, so the sound and the report
    // come once per pile.
    if (singleHitFlag != 0) {
        return;
    }
    GameSFX::KickSound();
    // The pennant has no BoxTarget and is passed over. Just the counting is switched off: the
    // boxes keep their bodies and go on tumbling.
    for (int i = 0; i < transform().childCount(); ++i) {
        if (auto* box = transform().GetChild(i)->gameObject().GetComponent<BoxTarget>()) {
            box->SetEnabled(false);
        }
    }
    // Raised before the controller is told, so a call coming back here from BoxPileHit would
    // return at the top.
    ++singleHitFlag;
    if (ChallengeController* controller = Controller()) {
        controller->BoxPileHit();
    }
    HideFirstChild();
}

void BoxTarget::OnCollisionEnter(const engine::Collision& other) {
    // Contacts reach disabled components too: a box counts once.
    if (!enabled() || other.tag != "Disc") {
        return;
    }
    SetEnabled(false);
    if (BoxParent* pile = boxParent.Get()) {
        pile->OnHitByBall();
    }
}

// ---------------------------------------------------------------- cones

void RedCones::OnCollisionEnter(const engine::Collision& other) {
    ChallengeLevel* level = ChallengeLevel::Of(*this);
    // The flag is shared through the level: once one cone or obstacle has reacted, running into
    // the next starts no second failure or timer.
    if (other.tag != "PlayerMesh" || (level != nullptr && level->coneFlag != 0)) {
        return;
    }
    ChallengeController* controller = Controller();
    if (controller == nullptr || controller->endChallengeCalled) {
        return;
    }
    if (isObstacle) {
        controller->EndChallenge(false);
    } else {
        // A cone lets a second pass first. FailLater then asks again whether the challenge has
        // ended, so a result reached in that second stands.
        Invoke(&RedCones::FailLater, 1.0f);
    }
    if (level != nullptr) {
        ++level->coneFlag;
    }
}

void RedCones::FailLater() {
    if (ChallengeController* controller = Controller();
        controller != nullptr && !controller->endChallengeCalled) {
        controller->EndChallenge(false);
    }
}

void RedCones::OnDisable() {
    // One cone being switched off clears the flag for the whole level, so cones that are switched
    // on again react afresh.
    if (ChallengeLevel* level = ChallengeLevel::Of(*this)) {
        level->coneFlag = 0;
    }
}

// ---------------------------------------------------------------- red area

void RedArea::OnTriggerEnter(const engine::Collision& other) {
    ChallengeController* controller = Controller();
    // The opponent is known by layer, where the other rules go by tag. An entry after the
    // challenge has ended is ignored.
    if (other.layer != engine::Layers::NameToLayer("Enemy") || controller == nullptr ||
        controller->endChallengeCalled) {
        return;
    }
    controller->EndChallenge(false);
}

// ---------------------------------------------------------------- coins

void CoinCollectable::OnTriggerEnter(const engine::Collision& other) {
    if (taken_ || other.tag != "PlayerMesh") {
        return;
    }
    // Set before the reward, so a further contact while the object is still there pays nothing:
    // one coin adds 1 to the total.
    taken_ = true;
    GameConstants::AddCoinsInTotal(1);
    GameSFX::PlayCoinSound();
    engine::Destroy(gameObject());
}
