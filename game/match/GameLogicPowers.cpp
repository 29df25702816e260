// The power dispatcher of the match driver. Every power of either side lands here, from the
// user's cards, the field power-up buttons and the opponent's timer, and goes to the footballer
// or the keeper it acts on.

#include "engine/core/Log.h"
#include "game/match/FootballerBody.h"
#include "game/match/GameLogic.h"
#include "game/match/GoalKeeper.h"

using engine::GameObject;
using engine::Log;

namespace {

// Gives null both for an empty reference and for an object without the component, so the callers
// below need a single test before they act.
template <class T>
T* On(const engine::Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// The index is used only once ToPowerKind accepts it. A rejected index is logged and goes no
// further, so powerInitiated is not raised for it.
void GameLogic::PowerInitiate(int powerIndex, bool enemyPower) {
    PowerKind kind;
    if (ToPowerKind(powerIndex, kind)) {
        PowerInitiate(kind, enemyPower);
    } else {
        Log::Warning(engine::Str("power ", powerIndex, " does not exist; nothing happens"));
    }
}

// The announcement goes out before the effect, and goes out even when the footballer or keeper the
// power needs turns out to be absent. The powers call each other directly rather than through
// here, so one use is announced once.
void GameLogic::PowerInitiate(PowerKind kind, bool enemyPower) {
    events().powerInitiated.Raise(static_cast<int>(kind), enemyPower);
    switch (kind) {
        case PowerKind::FreezeKeeper:
            FreezeGK(enemyPower);
            break;
        case PowerKind::Magnet:
            MagnetBall(enemyPower);
            break;
        case PowerKind::FreezeOpponent:
            FreezePlayer(enemyPower);
            break;
        case PowerKind::Shield:
            ActivatePlayerShield(enemyPower);
            break;
        case PowerKind::TimeFreeze:
            FreezeTime();
            break;
        case PowerKind::KeeperBomb:
            BombGK(enemyPower);
            break;
        case PowerKind::Tornado:
            HitTornado(enemyPower);
            break;
        case PowerKind::OpponentBomb:
            BombPlayer(enemyPower);
            break;
        case PowerKind::PowerShot:
            PowerShot(enemyPower);
            break;
    }
}

// The power lands on the side that did not fire it: with enemyUsed true this is the user's
// footballer, while Caster gives the opponent's.
FootballerBody* GameLogic::Victim(bool enemyUsed) const {
    return On<FootballerBody>(enemyUsed ? player : enemy);
}

FootballerBody* GameLogic::Caster(bool enemyUsed) const {
    return On<FootballerBody>(enemyUsed ? enemy : player);
}

// Its callers run it outside their null test, so the power-up is used up even when there was
// nobody to act on.
void GameLogic::ClearPowerUp() {
    isPowerUpInScene = false;
    events().powerUpUsed.Raise();
}

// The keeper is picked like a victim: enemyUsed true freezes gkPlayer, false freezes gkEnemy.
void GameLogic::FreezeGK(bool enemyUsed) {
    if (auto* keeper = On<GoalKeeper>(enemyUsed ? gkPlayer : gkEnemy)) {
        keeper->Freeze(true);
    }
    ClearPowerUp();
}

void GameLogic::MagnetBall(bool enemyUsed) {
    if (FootballerBody* caster = Caster(enemyUsed)) {
        caster->PowerSnatch();
        effects().PlayMagnetEffect(&caster->transform());
    }
    ClearPowerUp();
}

void GameLogic::FreezePlayer(bool enemyUsed) {
    if (FootballerBody* victim = Victim(enemyUsed)) {
        victim->Freeze();
    }
    ClearPowerUp();
}

void GameLogic::HitTornado(bool enemyUsed) {
    if (FootballerBody* victim = Victim(enemyUsed)) {
        victim->TornadoHit();
    }
    ClearPowerUp();
}

void GameLogic::FreezeTime() {
    FreezeTimerPower();
}

// The timed windows run on the footballer that owns them rather than on the driver: a routine
// that resumes on a footballer's component must stop with that footballer.
void GameLogic::PowerShot(bool enemyUsed) {
    // Brings the snatch, the magnet effect and the clearing of the power-up with it, which is why
    // PowerShot does none of these itself.
    MagnetBall(enemyUsed);
    effects().PlayBallFireEffect();
    if (FootballerBody* caster = Caster(enemyUsed)) {
        // The keeper handed over is the one opposing the caster, so the opponent's shot is given
        // gkPlayer.
        caster->StartCoroutine(caster->SetPowerShot(enemyUsed ? gkPlayer : gkEnemy));
    }
}

void GameLogic::BombPlayer(bool enemyUsed) {
    if (FootballerBody* victim = Victim(enemyUsed)) {
        victim->BombHit();
    }
}

void GameLogic::BombGK(bool enemyUsed) {
    if (auto* keeper = On<GoalKeeper>(enemyUsed ? gkPlayer : gkEnemy)) {
        keeper->HitByBomb();
    }
}

void GameLogic::ActivatePlayerShield(bool enemyUsed) {
    if (FootballerBody* caster = Caster(enemyUsed)) {
        caster->StartCoroutine(caster->ActivateShield());
        effects().PlayShieldeEffect(&caster->transform());
    }
}
