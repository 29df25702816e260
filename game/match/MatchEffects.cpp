/*
 * Creates short-lived effect objects on the pitch and schedules their removal. The public methods
 * pick template, place, parent and lifetime, and PlayEffect does the creating and records the
 * result in vfxInstance. Freeze and tornado remove the recorded effect first, and dizzy gives way
 * to it. Of() reaches the component through the session, where Awake publishes it.
 */
#include "game/match/MatchEffects.h"

#include "engine/core/Engine.h"
#include "game/match/EffectLook.h"
#include "game/match/MatchEvents.h"
#include "game/state/GameSession.h"

using engine::GameObject;
using engine::Transform;

MatchEffects* MatchEffects::Of() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<MatchEffects>() : nullptr;
}

void MatchEffects::Awake() {
    GameSession::Current().Publish(*this);
}

// ---------------------------------------------------------------- effects

void MatchEffects::PlayEffect(const engine::Prefab* prefab, engine::Vec3 position,
                              engine::Quat rotation, Transform* parent, float lifetime) {
    if (prefab == nullptr) {
        return;  // a scene without effect templates (tests, challenges) plays none
    }
    engine::Ref<GameObject> effect = engine::Instantiate(*prefab, position, rotation);
    GameObject* o = effect.Get();
    if (o == nullptr) {
        return;
    }
    if (parent != nullptr) {
        o->transform().SetParent(parent, true);
    }
    // The look gets the same number as the Destroy below, so both work to one lifetime, 10 for ice
    // or 2 for stars.
    if (auto* look = o->GetComponent<EffectLook>()) {
        look->lifetime = lifetime;
    }
    engine::Destroy(*o, lifetime);
    // Replaces the record without ending the earlier effect, which runs out its own timer beyond
    // DestroyVFX's reach.
    vfxInstance = effect;
}

void MatchEffects::DestroyVFX() {
    if (GameObject* effect = vfxInstance.Get()) {
        engine::Destroy(*effect);
    }
    vfxInstance = {};
}

void MatchEffects::PlayFreezeEffect(Transform* parent, const Transform* spawnPoint) {
    DestroyVFX();
    // The spawn point decides only the place; the effect still hangs on parent.
    const Transform* at = spawnPoint != nullptr ? spawnPoint : parent;
    if (at != nullptr) {
        PlayEffect(iceVfx, at->position(), at->rotation(), parent, 10);
    }
}

void MatchEffects::PlayDizzyEffect(Transform* parent, const Transform* spawnPoint) {
    // Stars count too: a second hit while they last does not restart their 2.
    if (vfxInstance) {
        return;  // stars never cover a stronger effect
    }
    const Transform* at = spawnPoint != nullptr ? spawnPoint : parent;
    if (at != nullptr) {
        PlayEffect(dizzyVfx, at->position(), at->rotation(), parent, 2);
    }
}

void MatchEffects::PlayMagnetEffect(Transform* parent) {
    if (parent != nullptr) {
        PlayEffect(magnetEffect, parent->position(), parent->rotation(), parent, 1);
    }
}

void MatchEffects::PlayBallFireEffect() {
    if (GameObject* ball = disc.Get()) {
        Transform& t = ball->transform();
        PlayEffect(ballFireVfx, t.position(), t.rotation(), &t, 5);
    }
}

void MatchEffects::PlayShieldeEffect(Transform* myTransform) {
    // Cued before the null check, so the sound does not depend on a bubble being made.
    MatchEvents::CueNow(MatchCue::Shield);
    if (myTransform == nullptr) {
        return;
    }
    // The bubble faces the way the user's footballer faces, on either side.
    const engine::Quat facing = player ? player->transform().rotation() : myTransform->rotation();
    PlayEffect(shieldVfx, myTransform->position() + engine::Vec3{0, 1, 0}, facing, myTransform, 10);
}

void MatchEffects::PlayTornadOEffect(Transform* aiTransform) {
    DestroyVFX();
    if (aiTransform != nullptr) {
        PlayEffect(tornadoVfx, aiTransform->position(), aiTransform->rotation(), aiTransform, 5);
    }
}

void MatchEffects::PlayBombEffect(Transform* aiTransform) {
    if (aiTransform != nullptr && bombVfx != nullptr) {
        // No parent: the blast stays where it went off while the footballer moves on.
        PlayEffect(bombVfx, aiTransform->position(), engine::Quat{}, nullptr, 5);
    }
}

void MatchEffects::PlayConfetti() {
    if (GameObject* c = confetti.Get()) {
        c->SetActive(true);
        // Confetti that is already active would not start over from SetActive alone, hence the
        // restart.
        if (auto* look = c->GetComponent<EffectLook>()) {
            look->Restart();
        }
    }
}
