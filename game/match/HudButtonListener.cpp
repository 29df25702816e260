#include "game/match/HudButtonListener.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/PlayerController.h"
#include "game/menus/MenuManager.h"
#include "game/modes/GameModeManager.h"
#include "game/modes/TutorialManger.h"
#include "game/presentation/GameSFX.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"

using engine::Colour;
using engine::Log;
using Mode = GameModeManager::Mode;
constexpr Colour kWhite{1, 1, 1, 1};
using MenuState = MenuManager::MenuState;

namespace {

bool InMode(Mode mode) { return GameModeManager::gameMode == mode; }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

std::string ClockText(float secondsLeft) {
    const float m = std::floor(secondsLeft / 60.0f);
    const float s = std::floor(std::fmod(secondsLeft, 60.0f));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(m), static_cast<int>(s));
    return text;
}

void ReportMatch(GameAnalytics::MatchState state) {
    if (GameAnalytics::instance) {
        GameAnalytics::instance->SendMathcAnalysis(GameAnalytics::MatchType::vsmatch_mode, state);
    }
}


constexpr Colour kRed{1, 0, 0, 1};
constexpr Colour kBlue{0, 0, 1, 1};
constexpr Colour kBlack{0, 0, 0, 1};

}  // namespace

void HudButtonListener::Awake() { instance = this; }

void HudButtonListener::OnEnable() {
    GameLogic::isGoal.Add(this, &HudButtonListener::HideUI);
    PlayerController::playerGotBall.Add(this, &HudButtonListener::SwitchToShootUI);
    AIControl::enemyGotBall.Add(this, &HudButtonListener::SwitchToSlideUI);
    Disc::owenerIsNull.Add(this, &HudButtonListener::SwitchToSlideUI);
    if (timePassedText) {
        timePassedText->text = "00 : 00";
    }
}

void HudButtonListener::OnDisable() {
    GameLogic::isGoal.Remove(this, &HudButtonListener::HideUI);
    PlayerController::playerGotBall.Remove(this, &HudButtonListener::SwitchToShootUI);
    AIControl::enemyGotBall.Remove(this, &HudButtonListener::SwitchToSlideUI);
    Disc::owenerIsNull.Remove(this, &HudButtonListener::SwitchToSlideUI);
}

// ---------------------------------------------------------------- properties

// ---------------------------------------------------------------- button relays

void HudButtonListener::ShootButtonDownEvent() { shootButtonDown.Raise(); }
void HudButtonListener::ShootButtonUpEvent() { shootButtonUp.Raise(); }
void HudButtonListener::SlideButtonDownEvent() { slideBtnDown.Raise(); }
void HudButtonListener::SlideButtonUpEvent() { slideBtnUp.Raise(); }

// ---------------------------------------------------------------- layout

void HudButtonListener::HideUI(bool /*isPlayerGoal*/) {
    SetActive(pauseBtn, false);
    SetMyJoy(false);
    SetShootBtn(false);
    SetSlideBtn(false);
}

void HudButtonListener::TurnOnUI() {
    using Step = TutorialManger::TutorialState;
    SetActive(pauseBtn, true);
    const Step step = TutorialManger::state;
    if (step == Step::SnatchCard) {
        return;
    }
    SetMyJoy(true);
    if (step == Step::Movement) {
        return;
    }
    SetShootBtn(true);
    if (step != Step::Shoot) {
        SetSlideBtn(true);
    }
}

void HudButtonListener::SetGameplayCavas(bool val) {
    SetMyJoy(val);
    SetActive(gameplayCanvas, val);
}

void HudButtonListener::SwitchToShootUI() {
    if (GameLogic::instance) {
        GameLogic::instance->SetPlayerBtnStatus();
    }
    SetShootBtnInteract(true);
    SetSlideBtnInteract(false);
}

void HudButtonListener::SwitchToSlideUI() {
    if (GameLogic::instance) {
        GameLogic::instance->SetPlayerBtnStatus();
    }
    SetSlideBtnInteract(true);
    SetShootBtnInteract(false);
}

// ---------------------------------------------------------------- clock

void HudButtonListener::Update() {
    if (calculateTime) {
        timePassed -= engine::Time::deltaTime();
        if (timePassedText) {
            timePassedText->text = ClockText(std::max(timePassed, 0.0f));
        }
    }
    if (timePassed <= 10 && !clockTickStarted) {
        clockTickStarted = true;
        clockAnimating = true;
        if (timePassedText) {
            timePassedText->color = kRed;
        }
        GameSFX::ClockTickSound(true);
    }
    if (timePassed <= 0 && calculateTime) {
        timePassed = 0;
        if (timePassedText) {
            timePassedText->text = "00 : 00";
        }
        calculateTime = false;
        GameSFX::ClockTickSound(false);
        GameSFX::WhistleSound();
        if (playerGoals == enemyGoals) {
            extraTime = true;
            Log::Debug(engine::Str("extra time at ", playerGoals, " : ", enemyGoals));
            if (timePassedText) {
                timePassedText->gameObject().SetActive(false);
            }
            if (extraTimeText) {
                extraTimeText->gameObject().SetActive(true);
            }
        } else {
            CheckLevelStatus();
        }
    }
    if (endMatch && calculateTime) {
        calculateTime = false;
        CheckLevelStatus();
    }
    if (engine::Input::GetKeyDown("i")) {
        timePassed = 12;
    }
}

void HudButtonListener::ResetMatchSettings() {
    calculateTime = true;
    extraTime = false;
    clockTickStarted = false;
    if (timePassedText) {
        timePassedText->gameObject().SetActive(true);
    }
    if (extraTimeText) {
        extraTimeText->gameObject().SetActive(false);
    }
}

void HudButtonListener::FreezeTimerPower() { StartCoroutine(FreezeTimer()); }

engine::Routine HudButtonListener::FreezeTimer() {
    calculateTime = false;
    clockAnimating = true;
    if (timePassedText) {
        timePassedText->color = kBlue;
    }
    co_await engine::WaitForSeconds(10);
    calculateTime = true;
    clockAnimating = false;
    if (timePassedText) {
        timePassedText->color = kWhite;
    }
}

// ---------------------------------------------------------------- score and result

void HudButtonListener::IncrementGoal(bool isPlayer) {
    calculateTime = false;
    if (isPlayer) {
        ++playerGoals;
        if (playerGoalText) {
            playerGoalText->text = std::to_string(playerGoals);
        }
    } else {
        ++enemyGoals;
        if (enemyGoalText) {
            enemyGoalText->text = std::to_string(enemyGoals);
        }
    }
    Log::Debug(engine::Str("goal for ", isPlayer ? "the user" : "the opponent", " at ",
                           engine::Time::time(), " s: ", playerGoals, " : ", enemyGoals));
}

void HudButtonListener::SetGoalsMaually(int _playerGoals, int _OpponentGoals) {
    playerGoals = _playerGoals;
    enemyGoals = _OpponentGoals;
    if (playerGoalText) {
        playerGoalText->text = std::to_string(playerGoals);
    }
    if (enemyGoalText) {
        enemyGoalText->text = std::to_string(enemyGoals);
    }
}

void HudButtonListener::CheckLevelStatus() {
    GameSFX::ClockTickSound(false);
    HideUI(false);
    if (GameLogic::instance) {
        GameLogic::instance->noPowerUse = true;
    }
    // The challenges decide their own end; until they exist a challenge ends like a match.
    if (playerGoals > enemyGoals) {
        isPlayerWon = true;
        playerWon.Raise(true);
        GameSFX::CrowdCheeringSound();
        ShowWinLoseSplash(true);
        StartCoroutine(ShowSummary("WIN"));
    } else if (enemyGoals > playerGoals) {
        isPlayerWon = false;
        playerWon.Raise(false);
        GameSFX::CrowdDisapSound();
        ShowWinLoseSplash(false);
        StartCoroutine(ShowSummary("LOSE"));
    } else {
        isPlayerWon = false;
        playerWon.Raise(false);
        GameSFX::CrowdDisapSound();
        StartCoroutine(ShowSummary("LOSE"));
    }
    clockAnimating = false;
    if (timePassedText) {
        timePassedText->color = kBlack;
    }
    if (GameLogic::instance) {
        GameLogic::instance->TimeOver();
    }
    Log::Debug(engine::Str("result ", isPlayerWon ? "WIN" : "LOSE", " ", playerGoals, " : ",
                           enemyGoals, " at ", engine::Time::time(), " s"));
}

engine::Routine HudButtonListener::ShowSummary(std::string state) {
    if (hasCalledShowSummary) {
        co_return;
    }
    hasCalledShowSummary = true;
    co_await engine::WaitForSecondsRealtime(3);
    engine::Time::SetTimeScale(0);
    const bool win = state == "WIN";
    switch (GameModeManager::gameMode) {
        case Mode::Knockout: {
            const int round = GameConstants::GetKORound() + 1;
            GameConstants::SetKORound(round);
            fromKOMatch = true;
            playerWonKOMatch = win;
            MenuManager::LoadMenu(MenuState::KnockoutMenu);
            if (win && round % 2 == 0) {
                Log::Debug("increasing player rank");
                GameConstants::SetPlayerRank(GameConstants::GetPlayerRank() + 1);
            }
            break;
        }
        case Mode::VSMode:
            vsmodeEnd.Raise();
            ReportMatch(GameAnalytics::MatchState::completed);
            Log::Debug("yz: vsmode end");
            if (win) {
                GameConstants::SetLevel(GameConstants::GetLevel() + 1);
            }
            MenuManager::LoadMenu(MenuState::VSModeSummary);
            MenuManager::afterVsMatch = true;
            SetGameplayCavas(false);
            ReportMatch(win ? GameAnalytics::MatchState::win : GameAnalytics::MatchState::lose);
            break;
        case Mode::Match:
            if (win) {
                GameConstants::SetLevel(GameConstants::GetLevel() + 1);
                // A win that unlocks a power kind shows the chest first; its button goes on
                // to the summary.
                if (!DoProvidePower()) {
                    ShowWinSummaryMenu();
                }
            } else {
                MenuManager::LoadMenu(MenuState::LoseSummaryMenu);
            }
            ReportMatch(win ? GameAnalytics::MatchState::win : GameAnalytics::MatchState::lose);
            break;
        case Mode::Tutorial:
        case Mode::Challenges: break;
    }
}

void HudButtonListener::ShowWinSummaryMenu() { MenuManager::LoadMenu(MenuState::MatchEndMenu); }

void HudButtonListener::ShowGoalSplash() {
    if (clockTickStarted) {
        GameSFX::ClockTickSound(false);
    }
    if (OnGoalSplash) {
        OnGoalSplash->sprite = goalImage;
        OnGoalSplash->gameObject().SetActive(true);
    }
    Invoke(&HudButtonListener::DisableSplash, 1.5f);
}

void HudButtonListener::DisableSplash() {
    if (OnGoalSplash) {
        OnGoalSplash->gameObject().SetActive(false);
    }
    if ((GameConstants::GetChallengesCompleted() || GameConstants::GetChallengeNo() == 8) &&
        !InMode(Mode::VSMode)) {
        ShowRateUs();
    }
}

void HudButtonListener::ShowRateUs() {
    if (playerGoals == 3 && firstGoalFlag == 0) {
        // The rating prompt belongs to the ad framework; without it there is nothing to show.
        firstGoalFlag = 1;
    }
}

void HudButtonListener::ShowWinLoseSplash(bool playerWin) {
    if (OnGoalSplash) {
        OnGoalSplash->sprite = playerWin ? winImage : loseImage;
        OnGoalSplash->gameObject().SetActive(true);
    }
    StartCoroutine(MatchEndAdCalling(playerWin));
}

engine::Routine HudButtonListener::MatchEndAdCalling(bool /*playerWon*/) {
    co_await engine::WaitForSecondsRealtime(1.5);
    if (OnGoalSplash) {
        OnGoalSplash->gameObject().SetActive(false);
    }
    // The end-of-knockout interstitial needs the ad framework, which is absent for now.
}

engine::Routine HudButtonListener::PlayPlayerScoreAnim() {
    co_await engine::WaitForSeconds(5);
}

engine::Routine HudButtonListener::EnemyScoreAnim() { co_await engine::WaitForSeconds(5); }

// ---------------------------------------------------------------- power features

void HudButtonListener::PowerUpDone() {
    SetActive(freezeBtn, false);
    SetActive(freezeGKBtn, false);
    SetActive(powerSnatchBtn, false);
}

void HudButtonListener::GotFreezePlayerFeature() { SetActive(freezeBtn, true); }
void HudButtonListener::GotFreezeGKFeature() { SetActive(freezeGKBtn, true); }
void HudButtonListener::GotDashFeature() { SetActive(powerSnatchBtn, true); }

bool HudButtonListener::DoProvidePower() {
    const int level = GameConstants::GetLevel();
    if (level != 1 && level != GameConstants::GetPowerCollectionLevel()) {
        return false;
    }
    const int kinds = GameConstants::GetMaxPowerCollection();
    if (kinds > 8) {
        return false;
    }
    SetActive(PowerCollectChest, true);
    if (const PlayerProfile* profile = PlayerProfile::instance.Get()) {
        if (engine::Image* icon = powerIcone.Get()) {
            icon->sprite = profile->GetPowerImage(kinds);
        }
        if (engine::Text* name = powerName.Get()) {
            name->text = profile->GetPowerName(kinds);
        }
    }
    GameConstants::SetMaxPowerCollection(kinds + 1);
    GameConstants::SetPowerCollectionLevel(level + 5);
    return true;
}

void HudButtonListener::OnClick_CollectPowerBtn() {
    SetActive(PowerCollectChest, false);
    if (InMode(Mode::VSMode)) {
        MenuManager::LoadMenu(MenuState::VSModeSummary);
        MenuManager::afterVsMatch = true;
        SetGameplayCavas(false);
    } else if (InMode(Mode::Match)) {
        ShowWinSummaryMenu();
    }
}

// ---------------------------------------------------------------- diagnostics

void HudButtonListener::Test_End() { endMatch = true; }
void HudButtonListener::Test_Win() {
    endMatch = true;
    playerGoals = 10;
    enemyGoals = 2;
}
void HudButtonListener::Test_Lose() {
    endMatch = true;
    playerGoals = 2;
    enemyGoals = 10;
}
void HudButtonListener::Test_UnlockAllPowers() { GameConstants::SetMaxPowerCollection(9); }
