#include "game/match/GameLogic.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/GoalKeeper.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PlayerController.h"
#include "game/menus/MenuManager.h"
#include "game/modes/GameModeManager.h"
#include "game/modes/TutorialManger.h"
#include "game/presentation/GameSFX.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSettings.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Log;
using engine::Str;
using Mode = GameModeManager::Mode;

namespace {

bool InMode(Mode mode) { return GameModeManager::gameMode == mode; }

template <class T>
void SetEnabledOn(GameObject* object, bool enabled) {
    if (object != nullptr) {
        if (T* c = object->GetComponent<T>()) {
            c->SetEnabled(enabled);
        }
    }
}

void StopBody(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* body = object->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

// A stored index that names no template (an old or damaged save) must not leave the match
// without a footballer: fall back to the first one and say so.
const engine::Prefab* FootballerTemplate(bool enemy, int index) {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    if (profile == nullptr) {
        Log::Error("no content catalog in the scene: cannot spawn footballers");
        return nullptr;
    }
    const engine::Prefab* prefab = enemy ? profile->LoadEnemy(index) : profile->LoadPlayer(index);
    if (prefab == nullptr && index != 0) {
        Log::Error(Str(enemy ? "opponent " : "character ", index, " does not exist; using 0"));
        prefab = enemy ? profile->LoadEnemy(0) : profile->LoadPlayer(0);
    }
    return prefab;
}

}  // namespace

void GameLogic::Awake() { instance = this; }

void GameLogic::OnEnable() { isGoal.Add(this, &GameLogic::ResetAfterGoal); }

void GameLogic::OnDisable() { isGoal.Remove(this, &GameLogic::ResetAfterGoal); }

void GameLogic::Start() {
    MenuManager::fromGamePlay = true;
    const engine::Vec3 ballSpot = discStartPos ? discStartPos->position() : engine::Vec3{};
    disc = engine::Instantiate("Ball", ballSpot, engine::Quat::Identity());
    SpawnPlayers();
    SetFalse();
    StartCoroutine(StartTimer(1));
    if (InMode(Mode::VSMode) && GameAnalytics::instance) {
        GameAnalytics::instance->SendMathcAnalysis(GameAnalytics::MatchType::vsmatch_mode,
                                                   GameAnalytics::MatchState::started);
    }
}

void GameLogic::SetLoadingCanvas(bool on) {
    if (loadingCanvas) {
        loadingCanvas->SetActive(on);
    }
}

void GameLogic::SpawnPlayers() {
    if (const engine::Prefab* prefab =
            FootballerTemplate(false, GameConstants::GetSelectedPlayer())) {
        player = engine::Instantiate(*prefab, playerInsPos ? playerInsPos->position() : engine::Vec3{},
                                     playerInsPos ? playerInsPos->rotation() : engine::Quat{});
        playerInstance = player;
    }
    if (playerArrowUI && player) {
        playerArrowUI->SetActive(true);
        if (engine::Transform* anchor = player->transform().GetChild(3)) {
            engine::Transform& marker = playerArrowUI->transform();
            marker.SetPosition(anchor->position());
            marker.SetParent(anchor);
            marker.SetRotation(anchor->rotation());
            marker.Rotate(0, 90, 0);
        } else {
            Log::Warning("footballer template has no marker anchor (child 3)");
        }
    }
    const int opponent = InMode(Mode::Knockout) ? engine::Random::Int(0, 7)
                                                : GameConstants::GetOpponentImage();
    if (const engine::Prefab* prefab = FootballerTemplate(true, opponent)) {
        enemy = engine::Instantiate(*prefab, enemyInsPos ? enemyInsPos->position() : engine::Vec3{},
                                    enemyInsPos ? enemyInsPos->rotation() : engine::Quat{});
        enemyInstance = enemy;
    }
}

void GameLogic::SetMovers(bool enabled) {
    SetEnabledOn<PlayerController>(player.Get(), enabled);
    SetEnabledOn<AIControl>(enemy.Get(), enabled);
    SetEnabledOn<engine::NavMeshAgent>(enemy.Get(), enabled);
    SetEnabledOn<Disc>(disc.Get(), enabled);
}

void GameLogic::SetFalse() {
    SetMovers(false);
    if (!InMode(Mode::Tutorial)) {
        return;
    }
    if (tutorialManger) {
        tutorialManger->SetObjectsRef(player.Get(), enemy.Get(), disc.Get(), gkEnemy.Get(),
                                      gkPlayer.Get(), playerPool.Get(), enemyPoolArrow.Get(),
                                      enemyArrowUI.Get());
    }
    if (enemy) {
        enemy->SetActive(false);
    }
    if (gkEnemy) {
        gkEnemy->SetActive(false);
    }
}

bool GameLogic::ChallengeSkipsKickOff() {
    if (!InMode(Mode::Challenges)) {
        return false;
    }
    const int challenge = GameConstants::GetChallengeNo();
    return challenge != 7 && challenge != 8;
}

engine::Routine GameLogic::StartTimer(float time) {
    GameSFX::AmbienceSound();
    const bool skip = ChallengeSkipsKickOff();
    if (skip) {
        co_await engine::WaitForSeconds(0);
    } else {
        while (timeCounter > 0) {
            if (timerText) {
                timerText->gameObject().SetActive(true);
                timerText->text = std::to_string(timeCounter);
            }
            Log::Debug(Str("countdown ", timeCounter, " at ", engine::Time::time(), " s"));
            --timeCounter;
            co_await engine::WaitForSeconds(time);
        }
        co_await engine::WaitForSeconds(0);
    }
    GameSFX::WhistleSound();
    HudButtonListener* hud = HudButtonListener::instance.Get();
    if (hud != nullptr && hud->clockTickStarted) {
        GameSFX::ClockTickSound(true);
    }
    if (!skip && hud != nullptr) {
        if (hud->pauseBtn) {
            hud->pauseBtn->SetActive(true);
        }
        hud->TurnOnUI();
    }
    if (timerText) {
        timerText->gameObject().SetActive(false);
    }
    GameStarted();
    if (hud != nullptr) {
        hud->ResetMatchSettings();
    }
    timeCounter = 3;
}

void GameLogic::GameStarted() {
    if (!ChallengeSkipsKickOff()) {
        SetMovers(true);
        if (enemy) {
            if (auto* ai = enemy->GetComponent<AIControl>()) {
                ai->PlayAgent();
            }
        }
    }
    if (gkEnemy) {
        if (auto* keeper = gkEnemy->GetComponent<GoalKeeper>()) {
            keeper->gkMoveSpeed = GameConstants::GetGKSpeed();
        }
    }
    isPlayingGame = true;
    noPowerUse = false;
    Log::Debug(Str("kick-off at ", engine::Time::time(), " s"));
}

void GameLogic::ResetAfterGoal(bool /*isPlayerGoal*/) {
    if (InMode(Mode::Tutorial)) {
        return;  // the tutorial runs its own goals
    }
    noPowerUse = true;
    SetMovers(false);
    DestroyVFX();
    if (ChallengeSkipsKickOff()) {
        return;  // the challenge decides what follows
    }
    if (HudButtonListener::instance && HudButtonListener::instance->extraTime) {
        Log::Debug("Extra time return");
        return;
    }
    StartCoroutine(StartTimer1());
}

void GameLogic::ResetMover(GameObject* mover, const engine::Transform* spot) {
    if (mover == nullptr) {
        return;
    }
    if (spot != nullptr) {
        mover->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    }
    StopBody(mover);
    if (auto* animator = mover->GetComponent<engine::Animator>()) {
        animator->SetBool("Run", false);
        animator->SetTrigger("Idle");
    }
}

engine::Routine GameLogic::StartTimer1() {
    co_await engine::WaitForSeconds(GameSettings::CurrentRestartTime());
    ResetMover(player.Get(), playerStartPos.Get());
    ResetMover(enemy.Get(), enemyStartPos.Get());
    if (GameObject* ball = disc.Get()) {
        StopBody(ball);
        if (discStartPos) {
            ball->transform().SetPosition(discStartPos->position());
        }
    }
    for (GameObject* keeperObject : {gkEnemy.Get(), gkPlayer.Get()}) {
        if (keeperObject != nullptr) {
            if (auto* keeper = keeperObject->GetComponent<GoalKeeper>()) {
                keeper->SetGoal(false);
            }
        }
    }
    StartCoroutine(StartTimer(1));
}

void GameLogic::TimeOver() {
    SetMovers(false);
    StopBody(player.Get());
}

void GameLogic::SetPlayerBtnStatus() { Invoke(&GameLogic::DelaySetup, 1.0f); }

void GameLogic::DelaySetup() {
    if (disc) {
        if (auto* ball = disc->GetComponent<Disc>(); ball != nullptr &&
                                                     ball->myOwner == Disc::MyOwner::PLAYER) {
            return;
        }
    }
    if (player) {
        if (auto* controller = player->GetComponent<PlayerController>()) {
            controller->isShootBtnDown = false;
            controller->isSlideBtnDown = false;
            for (engine::Image* bar : {controller->powerSlider.Get(), controller->hitSlider.Get()}) {
                if (bar != nullptr) {
                    bar->fillAmount = 0;
                }
            }
            controller->moveSpeed = controller->normalSpeed;
        }
    }
}

void GameLogic::UpgradeDifficultyLevel() {
    if (enemy) {
        if (auto* ai = enemy->GetComponent<AIControl>()) {
            ai->SetAIDifficulty();
        }
    }
    if (gkEnemy) {
        if (auto* keeper = gkEnemy->GetComponent<GoalKeeper>()) {
            keeper->SetGKDifficulty();
        }
    }
    GameConstants::UpdateDiffculty();
}

void GameLogic::SetPlayerGKDifficulty() {
    if (gkPlayer) {
        if (auto* keeper = gkPlayer->GetComponent<GoalKeeper>()) {
            keeper->SetMyDifficulty();
        }
    }
}

void GameLogic::SpawnTimeBomb(bool onMin) {
    if (timeBomb == nullptr) {
        return;
    }
    const std::size_t count = onMin ? std::min<std::size_t>(3, tbPos.size()) : tbPos.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (const engine::Transform* spot = tbPos[i].Get()) {
            engine::Instantiate(*timeBomb, spot->position(), spot->rotation());
        }
    }
}
