// The power dispatcher of the match driver and the effects it shows. Every power of either
// side lands here, from the user's cards, the field power-up buttons and the opponent's timer.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/match/AIControl.h"
#include "game/match/EffectLook.h"
#include "game/match/GameLogic.h"
#include "game/match/GoalKeeper.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PlayerController.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace {

template <class T>
T* On(const engine::Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void GameLogic::PowerInitiate(int powerIndex, bool enemyPower) {
    PowerKind kind;
    if (ToPowerKind(powerIndex, kind)) {
        PowerInitiate(kind, enemyPower);
    } else {
        Log::Warning(engine::Str("power ", powerIndex, " does not exist; nothing happens"));
    }
}

void GameLogic::PowerInitiate(PowerKind kind, bool enemyPower) {
    events().powerInitiated.Raise(static_cast<int>(kind), enemyPower);
    switch (kind) {
        case PowerKind::FreezeKeeper: FreezeGK(enemyPower); break;
        case PowerKind::Magnet: MagnetBall(enemyPower); break;
        case PowerKind::FreezeOpponent: FreezePlayer(enemyPower); break;
        case PowerKind::Shield: ActivatePlayerShield(enemyPower); break;
        case PowerKind::TimeFreeze: FreezeTime(); break;
        case PowerKind::KeeperBomb: BombGK(enemyPower); break;
        case PowerKind::Tornado: HitTornado(enemyPower); break;
        case PowerKind::OpponentBomb: BombPlayer(enemyPower); break;
        case PowerKind::PowerShot: PowerShot(enemyPower); break;
    }
}

void GameLogic::ClearPowerUp() {
    isPowerUpInScene = false;
    if (HudButtonListener* view = hud()) {
        view->PowerUpDone();
    }
}

void GameLogic::FreezeGK(bool enemyUsed) {
    if (auto* keeper = On<GoalKeeper>(enemyUsed ? gkPlayer : gkEnemy)) {
        keeper->Freeze(true);
    }
    ClearPowerUp();
}

void GameLogic::MagnetBall(bool enemyUsed) {
    if (enemyUsed) {
        if (auto* ai = On<AIControl>(enemy)) {
            ai->PowerSnatch();
            PlayMagnetEffect(&ai->transform());
        }
    } else if (auto* controller = On<PlayerController>(player)) {
        controller->PowerSnatch();
        PlayMagnetEffect(&controller->transform());
    }
    ClearPowerUp();
}

void GameLogic::FreezePlayer(bool enemyUsed) {
    if (enemyUsed) {
        if (auto* controller = On<PlayerController>(player)) {
            controller->Freeze();
        }
    } else if (auto* ai = On<AIControl>(enemy)) {
        ai->Freeze();
    }
    ClearPowerUp();
}

void GameLogic::HitTornado(bool enemyUsed) {
    if (enemyUsed) {
        if (auto* controller = On<PlayerController>(player)) {
            controller->TornadoHit();
        }
    } else if (auto* ai = On<AIControl>(enemy)) {
        ai->TornadoHit();
    }
    ClearPowerUp();
}

void GameLogic::FreezeTime() { FreezeTimerPower(); }

// The timed windows run on the footballer that owns them rather than on the driver: a routine
// that resumes on a footballer's component must stop with that footballer.
void GameLogic::PowerShot(bool enemyUsed) {
    MagnetBall(enemyUsed);
    PlayBallFireEffect();
    if (enemyUsed) {
        if (auto* ai = On<AIControl>(enemy)) {
            ai->StartCoroutine(ai->SetPowerShot(gkPlayer));
        }
    } else if (auto* controller = On<PlayerController>(player)) {
        controller->StartCoroutine(controller->SetPowerShot(gkEnemy));
    }
}

void GameLogic::BombPlayer(bool enemyUsed) {
    if (enemyUsed) {
        if (auto* controller = On<PlayerController>(player)) {
            controller->BombPlayer();
        }
    } else if (auto* ai = On<AIControl>(enemy)) {
        ai->BombEnemy();
    }
}

void GameLogic::BombGK(bool enemyUsed) {
    if (auto* keeper = On<GoalKeeper>(enemyUsed ? gkPlayer : gkEnemy)) {
        keeper->HitByBomb();
    }
}

void GameLogic::ActivatePlayerShield(bool enemyUsed) {
    if (enemyUsed) {
        if (auto* ai = On<AIControl>(enemy)) {
            ai->StartCoroutine(ai->ActivateShield());
            PlayShieldeEffect(&ai->transform());
        }
    } else if (auto* controller = On<PlayerController>(player)) {
        controller->StartCoroutine(controller->ActivateShield());
        PlayShieldeEffect(&controller->transform());
    }
}

// ---------------------------------------------------------------- effects

void GameLogic::PlayEffect(const engine::Prefab* prefab, engine::Vec3 position,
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
    if (auto* look = o->GetComponent<EffectLook>()) {
        look->lifetime = lifetime;
    }
    engine::Destroy(*o, lifetime);
    vfxInstance = effect;
}

void GameLogic::DestroyVFX() {
    if (GameObject* effect = vfxInstance.Get()) {
        engine::Destroy(*effect);
    }
    vfxInstance = {};
}

void GameLogic::PlayFreezeEffect(Transform* parent, const Transform* spawnPoint) {
    DestroyVFX();
    const Transform* at = spawnPoint != nullptr ? spawnPoint : parent;
    if (at != nullptr) {
        PlayEffect(iceVfx, at->position(), at->rotation(), parent, 10);
    }
}

void GameLogic::PlayDizzyEffect(Transform* parent, const Transform* spawnPoint) {
    if (vfxInstance) {
        return;  // stars never cover a stronger effect
    }
    const Transform* at = spawnPoint != nullptr ? spawnPoint : parent;
    if (at != nullptr) {
        PlayEffect(dizzyVfx, at->position(), at->rotation(), parent, 2);
    }
}

void GameLogic::PlayMagnetEffect(Transform* parent) {
    if (parent != nullptr) {
        PlayEffect(magnetEffect, parent->position(), parent->rotation(), parent, 1);
    }
}

void GameLogic::PlayBallFireEffect() {
    if (GameObject* ball = disc.Get()) {
        Transform& t = ball->transform();
        PlayEffect(ballFireVfx, t.position(), t.rotation(), &t, 5);
    }
}

void GameLogic::PlayShieldeEffect(Transform* myTransform) {
    events().Cue(MatchCue::Shield);
    if (myTransform == nullptr) {
        return;
    }
    // The bubble faces the way the user's footballer faces, on either side.
    const engine::Quat facing =
        player ? player->transform().rotation() : myTransform->rotation();
    PlayEffect(shieldVfx, myTransform->position() + engine::Vec3{0, 1, 0}, facing, myTransform,
               10);
}

void GameLogic::PlayTornadOEffect(Transform* aiTransform) {
    DestroyVFX();
    if (aiTransform != nullptr) {
        PlayEffect(tornadoVfx, aiTransform->position(), aiTransform->rotation(), aiTransform, 5);
    }
}

void GameLogic::PlayBombEffect(Transform* aiTransform) {
    if (aiTransform != nullptr && bombVfx != nullptr) {
        PlayEffect(bombVfx, aiTransform->position(), engine::Quat{}, nullptr, 5);
    }
}

void GameLogic::PlayConfetti() {
    if (GameObject* c = confetti.Get()) {
        c->SetActive(true);
        if (auto* look = c->GetComponent<EffectLook>()) {
            look->Restart();
        }
    }
}
