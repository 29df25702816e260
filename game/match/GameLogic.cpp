#include "game/match/GameLogic.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/AIControl.h"
#include "game/match/ControlSeat.h"
#include "game/match/Disc.h"
#include "game/match/GoalKeeper.h"
#include "game/match/MatchTemplates.h"
#include "game/match/PlayerController.h"
#include "game/match/SeatCards.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/GameSettings.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Log;
using engine::Str;

namespace {

// How far behind the ball a kick-off's taker stands: just out of reach (0.5 m to the ball's
// middle for the user), so the kick-off is taken by stepping onto the ball, not by the
// whistle, and a footballer nobody moves leaves it there.
constexpr float kKickOffGap = 0.6f;

// A missing object or component is passed over silently, so callers may hand in references that
// were never filled.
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
    const PlayerProfile* profile = PlayerProfile::instance();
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

// The opponent's footballer when a second person plays it: the same body, the user's
// controller on the other side.
const engine::Prefab* RivalTemplate(int index) {
    const engine::Prefab* prefab = engine::Resources::Load("Rivals/Rival_" + std::to_string(index));
    if (prefab == nullptr && index != 0) {
        Log::Error(Str("opponent ", index, " does not exist; using 0"));
        prefab = engine::Resources::Load("Rivals/Rival_0");
    }
    return prefab;
}

// A person's seat and cards on a footballer: player one brings the save's card holders.
void SeatOn(GameObject* footballer, int number) {
    if (footballer == nullptr) {
        return;
    }
    footballer->AddComponent<ControlSeat>().number = number;
    auto& cards = footballer->AddComponent<SeatCards>();
    cards.opponentSide = number == 2;
    if (number == 1) {
        cards.FromSaveHolders();
    } else {
        cards.DefaultSet();
    }
}

}  // namespace

GameLogic* GameLogic::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<GameLogic>() : nullptr;
}

MatchEvents& GameLogic::events() const {
    // The scene makes its events before anything else: a driver without them is a build fault.
    MatchEvents* events = MatchEvents::Of();
    if (events == nullptr) {
        Log::Error("match driver without match events");
        std::abort();
    }
    return *events;
}

MatchEffects& GameLogic::effects() const {
    // The scene puts the effects on the driver's object.
    MatchEffects* found = gameObject().GetComponent<MatchEffects>();
    if (found == nullptr) {
        Log::Error("match driver without match effects");
        std::abort();
    }
    return *found;
}

void GameLogic::Awake() {
    GameSession::Current().Publish(*this);
    events().SetDriver(*this);
}

void GameLogic::OnEnable() {
    events().isGoal.Add(this, &GameLogic::ResetAfterGoal);
}

void GameLogic::OnDisable() {
    if (MatchEvents* e = MatchEvents::Of()) {
        e->isGoal.Remove(this, &GameLogic::ResetAfterGoal);
    }
}

void GameLogic::SetPhase(Phase phase) {
    phase_ = phase;
    switch (phase) {
        case Phase::Spawned:
        case Phase::Countdown:
        case Phase::Over:
            noPowerUse_ = true;
            break;
        case Phase::Playing:
        case Phase::ExtraTime:
            noPowerUse_ = false;
            break;
        // Cards stay usable after a goal where goals do not stop play (the tutorial).
        case Phase::GoalPause:
            noPowerUse_ = rules().GoalsStopPlay();
            break;
    }
}

void GameLogic::Start() {
    GameSession::Current().fromGamePlay = true;
    const engine::Vec3 ballSpot = discStartPos ? discStartPos->position() : engine::Vec3{};
    disc = engine::Instantiate("Ball", ballSpot, engine::Quat::Identity());
    SpawnPlayers();
    SetFalse();
    if (rules().RunsKickOff() && rules().GoalsStopPlay()) {
        PlaceForKickOff(true);  // the home side, the user, kicks off first
    }
    StartCoroutine(StartTimer(1));
    rules().OnMatchStart();
}

void GameLogic::SetLoadingCanvas(bool on) {
    if (loadingCanvas) {
        loadingCanvas->SetActive(on);
    }
}

void GameLogic::SpawnPlayers() {
    if (const engine::Prefab* prefab =
            FootballerTemplate(false, GameConstants::GetSelectedPlayer())) {
        player =
            engine::Instantiate(*prefab, playerInsPos ? playerInsPos->position() : engine::Vec3{},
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
    const int opponent = rules().OpponentIndex();
    const bool person = rules().OpponentIsPerson();
    if (const engine::Prefab* prefab =
            person ? RivalTemplate(opponent) : FootballerTemplate(true, opponent)) {
        enemy = engine::Instantiate(*prefab, enemyInsPos ? enemyInsPos->position() : engine::Vec3{},
                                    enemyInsPos ? enemyInsPos->rotation() : engine::Quat{});
        enemyInstance = enemy;
    }
    if (person) {
        SeatOn(player.Get(), 1);
        SeatOn(enemy.Get(), 2);
    }
    BindFootballers();
}

// Each footballer gets the ball, the other footballer and what it aims at; the ball its home
// spot; the effects what they follow.
void GameLogic::BindFootballers() {
    Disc* ball = disc ? disc->GetComponent<Disc>() : nullptr;
    if (ball != nullptr) {
        ball->homeSpot = discStartPos;
    }
    MatchEffects& shown = effects();
    shown.disc = disc;
    shown.player = player;
    FootballerBody* user = Caster(false);
    FootballerBody* opponent = Caster(true);
    for (FootballerBody* body : {user, opponent}) {
        if (body != nullptr) {
            body->disc = ball;
            body->rival = body == user ? opponent : user;
        }
    }
    if (auto* controller = player ? player->GetComponent<PlayerController>() : nullptr) {
        controller->enemyGoalPoint = enemyGoalPoint;
    }
    if (auto* rivalPerson = enemy ? enemy->GetComponent<PlayerController>() : nullptr) {
        // The pitch is mirrored: the opponent aims at the user's goal as the user aims at its.
        GameObject& aim = engine::CreateObject("PlayerGoalPoint");
        if (const engine::Transform* point = enemyGoalPoint.Get()) {
            const engine::Vec3 p = point->position();
            aim.transform().SetPosition({-p.x, p.y, p.z});
        }
        playerGoalPoint = aim.transform();
        rivalPerson->enemyGoalPoint = playerGoalPoint;
    }
    if (auto* ai = enemy ? enemy->GetComponent<AIControl>() : nullptr) {
        if (playerGoal) {
            ai->playerGoal = playerGoal->transform();
        }
        ai->redArea = redArea;
        if (gkPlayer) {
            ai->userKeeper = gkPlayer->GetComponent<GoalKeeper>();
        }
    }
}

void GameLogic::SetMovers(bool enabled) {
    SetEnabledOn<FootballerBody>(player.Get(), enabled);
    SetEnabledOn<FootballerBody>(enemy.Get(), enabled);
    SetEnabledOn<engine::NavMeshAgent>(enemy.Get(), enabled);
    SetEnabledOn<Disc>(disc.Get(), enabled);
}

void GameLogic::SetFalse() {
    SetMovers(false);
    rules().OnSpawned(*this);
}

engine::Routine GameLogic::StartTimer(float time) {
    events().Cue(MatchCue::Ambience);
    const bool skip = !rules().RunsKickOff();
    if (skip) {
        co_await engine::WaitForSeconds(0);
    } else {
        SetPhase(Phase::Countdown);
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
    events().Cue(MatchCue::Whistle);
    if (clockTickStarted) {
        events().Cue(MatchCue::ClockTickOn);
    }
    if (!skip) {
        events().kickedOff.Raise();
    }
    if (timerText) {
        timerText->gameObject().SetActive(false);
    }
    GameStarted();
    ResetMatchSettings();
    timeCounter = 3;
}

void GameLogic::GameStarted() {
    if (rules().RunsKickOff()) {
        SetMovers(true);
        if (FootballerBody* opponent = Caster(true)) {
            opponent->StartPlay();
        }
    }
    if (gkEnemy) {
        if (auto* keeper = gkEnemy->GetComponent<GoalKeeper>()) {
            keeper->gkMoveSpeed = GameConstants::GetGKSpeed();
            // Two people get two keepers alike: the stored speed is the computer side's
            // strength, which grows with the user's wins.
            const auto* own = gkPlayer ? gkPlayer->GetComponent<GoalKeeper>() : nullptr;
            if (own != nullptr && rules().OpponentIsPerson()) {
                keeper->gkMoveSpeed = own->gkMoveSpeed;
            }
        }
    }
    SetPhase(Phase::Playing);
    Log::Debug(Str("kick-off at ", engine::Time::time(), " s"));
}

bool GameLogic::CountGoal(bool isPlayerGoal) {
    if (!isPlayingGame()) {
        return false;
    }
    SetPhase(Phase::GoalPause);
    calculateTime = false;
    if (isPlayerGoal) {
        ++playerGoals;
    } else {
        ++enemyGoals;
    }
    Log::Debug(engine::Str("goal for ", isPlayerGoal ? "the user" : "the opponent", " at ",
                           engine::Time::time(), " s: ", playerGoals, " : ", enemyGoals));
    return true;
}

void GameLogic::ResetAfterGoal(bool isPlayerGoal) {
    if (!rules().GoalsStopPlay()) {
        return;  // the tutorial runs its own goals
    }
    userKicksOffNext_ = !isPlayerGoal;
    SetMovers(false);
    effects().DestroyVFX();
    if (!rules().RunsKickOff()) {
        return;  // the challenge decides what follows
    }
    if (extraTime) {
        Log::Debug("Extra time return");
        return;
    }
    StartCoroutine(StartTimer1());
}

void GameLogic::ReturnBallToPlay() {
    if (phase_ != Phase::GoalPause || rules().GoalsStopPlay()) {
        return;
    }
    if (GameObject* ball = disc.Get()) {
        if (auto* held = ball->GetComponent<Disc>()) {
            held->NullBallOwner();
        }
        StopBody(ball);
        if (discStartPos) {
            ball->transform().SetPosition(discStartPos->position());
        }
    }
    SetPhase(extraTime ? Phase::ExtraTime : Phase::Playing);
}

void GameLogic::ResetMover(GameObject* mover, const engine::Transform* spot) {
    if (mover == nullptr) {
        return;
    }
    if (spot != nullptr) {
        mover->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    }
    // Motion is cleared along with the move, or the footballer would drift off the new spot with
    // the speed it had before.
    StopBody(mover);
    if (auto* animator = mover->GetComponent<engine::Animator>()) {
        animator->SetBool("Run", false);
        animator->SetTrigger("Idle");
    }
}

// The side that conceded gets the ball at its feet: without it the side that had just scored
// was nearer the ball at every restart, took it at once and scored again within a second or
// two, before a person had touched it.
void GameLogic::PlaceForKickOff(bool userKicksOff) {
    if (phase_ == Phase::Spawned) {
        // Just spawned: placed only; their animators have not started yet.
        for (const auto& [mover, spot] : {std::pair{player.Get(), playerStartPos.Get()},
                                          std::pair{enemy.Get(), enemyStartPos.Get()}}) {
            if (mover != nullptr && spot != nullptr) {
                mover->transform().SetPositionAndRotation(spot->position(), spot->rotation());
            }
        }
    } else {
        ResetMover(player.Get(), playerStartPos.Get());
        ResetMover(enemy.Get(), enemyStartPos.Get());
    }
    GameObject* taker = userKicksOff ? player.Get() : enemy.Get();
    const engine::Transform* takerSpot = userKicksOff ? playerStartPos.Get() : enemyStartPos.Get();
    if (taker == nullptr || takerSpot == nullptr) {
        return;
    }
    const engine::Vec3 ball = discStartPos ? discStartPos->position() : engine::Vec3{};
    // Just behind the ball on the taker's own side.
    const float side = userKicksOff ? -1.0f : 1.0f;
    taker->transform().SetPositionAndRotation(
        {ball.x + side * kKickOffGap, takerSpot->position().y, ball.z}, takerSpot->rotation());
}

engine::Routine GameLogic::StartTimer1() {
    co_await engine::WaitForSeconds(GameSettings::CurrentRestartTime());
    if (GameObject* ball = disc.Get()) {
        StopBody(ball);
        if (discStartPos) {
            ball->transform().SetPosition(discStartPos->position());
        }
    }
    PlaceForKickOff(userKicksOffNext_);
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
    // Switching off the controller ends the steering but not the speed the body already has, so
    // that is cleared separately.
    StopBody(player.Get());
}

void GameLogic::SetPlayerBtnStatus() {
    Invoke(&GameLogic::DelaySetup, 1.0f);
}

void GameLogic::DelaySetup() {
    if (disc) {
        if (auto* ball = disc->GetComponent<Disc>();
            ball != nullptr && ball->myOwner == Disc::MyOwner::PLAYER) {
            return;
        }
    }
    if (FootballerBody* user = Caster(false)) {
        user->CancelCharge();
    }
}

void GameLogic::UpgradeDifficultyLevel() {
    GameConstants::WriteTogether([this] { UpgradeDifficultyNow(); });
}

void GameLogic::UpgradeDifficultyNow() {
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
    // With five spots, onMin gives three bombs and otherwise five; with two spots both give two.
    // Spots are taken from the front of the list, and an empty entry is skipped without a
    // replacement, so fewer may appear.
    const std::size_t count = onMin ? std::min<std::size_t>(3, tbPos.size()) : tbPos.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (const engine::Transform* spot = tbPos[i].Get()) {
            engine::Instantiate(*timeBomb, spot->position(), spot->rotation());
        }
    }
}

// ---------------------------------------------------------------- clock and result

namespace {

// The result splash shows this long (real time) before the screen that follows is asked for.
constexpr double kSummaryDelay = 3;

}  // namespace

void GameLogic::Update() {
    RunClock(engine::Time::deltaTime());
    if (engine::Input::GetKeyDown("i")) {
        timePassed = 12;  // diagnostic: jump to the last seconds
    }
}

void GameLogic::LateUpdate() {
    KeepFootballersApart();
}

void GameLogic::KeepFootballersApart() {
    engine::GameObject* a = player.Get();
    engine::GameObject* b = enemy.Get();
    if (a == nullptr || b == nullptr || !a->activeInHierarchy() || !b->activeInHierarchy()) {
        return;
    }
    const engine::Vec3 pa = a->transform().position();
    const engine::Vec3 pb = b->transform().position();
    const engine::Vec3 gap = engine::Flat(pb - pa);
    const float distance = gap.Length();
    constexpr float kApart = 2 * MatchTemplates::kFootballerRadius;
    if (distance >= kApart) {
        return;
    }
    // Each gives way by half along the line between them, so whoever pushes still moves the
    // other and nobody sticks; two on the very same spot part along the user's facing. A user
    // with its back to the boards or a post cannot give way, and the opponent takes it all.
    const engine::Vec3 away =
        distance > 1e-4f ? gap / distance : engine::Flat(a->transform().forward()).Normalized();
    const float deficit = kApart - distance;
    const float userShare = std::min(deficit / 2, RoomBehind(pa, -away));
    a->transform().SetPosition(pa - away * userShare);
    b->transform().SetPosition(pb + away * (deficit - userShare));
    // Whatever the user's body still carries into the opponent is spent on the contact.
    if (auto* body = a->GetComponent<engine::Rigidbody>();
        body != nullptr && !body->isKinematic()) {
        const engine::Vec3 v = body->velocity();
        const float into = engine::Dot(v, away);
        if (into > 0) {
            body->SetVelocity(v - away * into);
        }
    }
}

float GameLogic::RoomBehind(engine::Vec3 from, engine::Vec3 direction) const {
    constexpr float kLook = 1.0f;
    auto* physics = engine::Engine::Current().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    // At chest height, where the boards and the posts stand; moving things (the ball, a
    // keeper) give way themselves.
    const engine::Vec3 chest = from + engine::Vec3{0, MatchTemplates::kFootballerHeight * 0.5f, 0};
    if (physics == nullptr || !physics->Raycast(chest, direction, hit, kLook) || hit.rigidbody) {
        return kLook;
    }
    return std::max(0.0f, hit.distance - MatchTemplates::kFootballerRadius);
}

void GameLogic::RunClock(float dt) {
    if (!rules().RunsClock()) {
        return;
    }
    if (calculateTime) {
        timePassed -= dt;
    }
    if (timePassed <= 10 && !clockTickStarted) {
        clockTickStarted = true;
        clockLook = ClockLook::Warning;
        events().Cue(MatchCue::ClockTickOn);
    }
    if (timePassed <= 0 && calculateTime) {
        timePassed = 0;
        calculateTime = false;
        events().Cue(MatchCue::ClockTickOff);
        events().Cue(MatchCue::Whistle);
        if (playerGoals == enemyGoals) {
            extraTime = true;
            SetPhase(Phase::ExtraTime);
            Log::Debug(engine::Str("extra time at ", playerGoals, " : ", enemyGoals));
        } else {
            CheckLevelStatus();
        }
    }
    if (endMatch && calculateTime) {
        calculateTime = false;
        CheckLevelStatus();
    }
}

void GameLogic::ResetMatchSettings() {
    calculateTime = rules().RunsClock();
    extraTime = false;
    clockTickStarted = false;
}

void GameLogic::FreezeTimerPower() {
    StartCoroutine(FreezeTimer());
}

engine::Routine GameLogic::FreezeTimer() {
    calculateTime = false;
    clockLook = ClockLook::Frozen;
    co_await engine::WaitForSeconds(10);
    calculateTime = rules().RunsClock();
    clockLook = ClockLook::Normal;
}

void GameLogic::SetGoalsMaually(int _playerGoals, int _OpponentGoals) {
    playerGoals = _playerGoals;
    enemyGoals = _OpponentGoals;
}

void GameLogic::CheckLevelStatus() {
    events().Cue(MatchCue::ClockTickOff);
    SetPhase(Phase::Over);
    const bool win = playerGoals > enemyGoals;
    GameSession::Current().isPlayerWon = win;
    // The HUD hides the controls and, unless it was a draw (a match ended early at level
    // score, lost without the splash), shows the result.
    events().playerWon.Raise(win);
    // Between two people somebody has won: the crowd cheers either way.
    const bool cheer = win || (rules().OpponentIsPerson() && playerGoals != enemyGoals);
    events().Cue(cheer ? MatchCue::CrowdCheering : MatchCue::CrowdDisappointed);
    if (!rules().TakesResult(win)) {
        StartCoroutine(ShowSummary(win));
    }
    clockLook = ClockLook::Final;
    TimeOver();
    Log::Debug(engine::Str("result ", win ? "WIN" : "LOSE", " ", playerGoals, " : ", enemyGoals,
                           " at ", engine::Time::time(), " s"));
}

engine::Routine GameLogic::ShowSummary(bool win) {
    if (hasCalledShowSummary) {
        co_return;
    }
    hasCalledShowSummary = true;
    co_await engine::WaitForSecondsRealtime(kSummaryDelay);
    engine::Time::SetTimeScale(0);
    // Everything a result writes (level, the power kind it unlocks, the round) lands together.
    GameConstants::WriteTogether([&] { rules().AfterResult(win); });
}

void GameLogic::Test_End() {
    endMatch = true;
}
void GameLogic::Test_Win() {
    endMatch = true;
    playerGoals = 10;
    enemyGoals = 2;
}
void GameLogic::Test_Lose() {
    endMatch = true;
    playerGoals = 2;
    enemyGoals = 10;
}
