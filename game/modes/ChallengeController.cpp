/*
 * Runs the challenge mode as a loop of load, set up, play, end and reload. Start leads to
 * Initialize, LoadObjective places the level and the footballers, and SetupChallenge gives out the
 * controls, called directly or by the Continue button. The match events then decide the attempt
 * and lead to EndRoutine, which records the result, opens the result screen when one is due and
 * calls Reload for the next round. The flag endChallengeCalled means the attempt is decided, and
 * endRunning_ means its ending is in progress. The saved challenge number can run ahead of
 * challengeNo, which stays on the challenge being played until the next load.
 */
#include "game/modes/ChallengeController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/InappReviewManager.h"
#include "game/match/AIControl.h"
#include "game/match/CoachingHud.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEffects.h"
#include "game/match/PitchLook.h"
#include "game/match/PlayerController.h"
#include "game/modes/ChallengeHud.h"
#include "game/modes/ChallengeProps.h"
#include "game/modes/ModeRules.h"
#include "game/modes/ModeStory.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Vec3;
using EndPoint = ChallengeScriptable::EndPoint;
using State = GameAnalytics::GameState;

namespace {

constexpr int kLastChallenge = 7;  // the match; numbers above it load nothing
// Failures are counted over the whole challenge, not per objective: passing an objective does not
// clear the count, winning the challenge does.
constexpr int kAttemptsAllowed = 3;
constexpr double kPanelSeconds = 1.5;

// The panel a label sits in (its parent), shown or hidden with it.
void ShowPanelOf(const engine::Ref<engine::Text>& label, bool show) {
    if (engine::Text* t = label.Get()) {
        // A label without a parent is switched itself, so the text can still be hidden.
        engine::Transform* panel = t->transform().parent();
        (panel != nullptr ? panel->gameObject() : t->gameObject()).SetActive(show);
    }
}

// Reads the panel's own switch, so a panel that is on under a hidden parent counts as shown. No
// label or no parent counts as not shown.
bool PanelOfShown(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.Get();
    const engine::Transform* panel = t != nullptr ? t->transform().parent() : nullptr;
    return panel != nullptr && panel->gameObject().activeSelf();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

// Restarts what a widget plays when it appears.
void Restart(GameObject* object) {
    // Switching the object off and on makes its components go through being enabled again. One
    // that is hidden stays hidden.
    if (object != nullptr && object->activeSelf()) {
        object->SetActive(false);
        object->SetActive(true);
    }
}

void Analytics(State state, int challenge) {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendChallengesAnalysis(state, challenge);
    }
}

void Fade(const engine::Ref<GameObject>& screen, const char* trigger) {
    if (GameObject* o = screen.Get()) {
        if (auto* fade = o->GetComponent<ScreenFade>()) {
            fade->SetTrigger(trigger);
        }
    }
}

void SetKeeper(const engine::Ref<GameObject>& keeper, bool on) {
    engine::SetActive(keeper, on);
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // The cast matters: toupper is undefined for a negative char, which bytes above 127 can
        // be.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

ChallengeController* ChallengeController::instance() {
    // Uses Find and not Current because the session may not exist, and callers then get null.
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<ChallengeController>() : nullptr;
}

// ---------------------------------------------------------------- lookups

GameLogic* ChallengeController::Logic() const {
    return GameLogic::instance();
}
HudButtonListener* ChallengeController::Hud() const {
    return HudButtonListener::instance();
}
PlayerController* ChallengeController::User() const {
    // The component is looked up on each call and not kept, so the routines can ask again after a
    // wait and get null if the footballer has gone.
    return player ? player->GetComponent<PlayerController>() : nullptr;
}
AIControl* ChallengeController::Ai() const {
    return opponent ? opponent->GetComponent<AIControl>() : nullptr;
}
Disc* ChallengeController::BallDisc() const {
    return ball ? ball->GetComponent<Disc>() : nullptr;
}

const ChallengeScriptable* ChallengeController::Definition(int n) const {
    // Null means both a number out of range and a challenge whose slot is empty. SkipRefused
    // relies on the second to pass a challenge over.
    if (n < 0 || n >= ChallengeScriptable::kCount) {
        return nullptr;
    }
    const auto& slot = definitions_[static_cast<std::size_t>(n)];
    return slot ? &*slot : nullptr;
}

void ChallengeController::SetDefinitions(ChallengeScriptable::Set set) {
    // Definitions given before Start runs are kept, since Start loads its own set only while
    // haveDefinitions_ is false.
    definitions_ = std::move(set);
    haveDefinitions_ = true;
}

EndPoint ChallengeController::GetEndPoint() const {
    const ChallengeScriptable* definition = Definition(GameConstants::GetChallengeNo());
    // Without a definition this answers ArriveAtPoint, so Start sets the HUD up as for a drill and
    // not as for the match.
    return definition != nullptr ? definition->endPoint : EndPoint::ArriveAtPoint;
}

bool ChallengeController::ObjectivePanelOpen() const {
    // Asks for the panel being visible, not just switched on, so a panel under a hidden parent
    // counts as closed and Continue does nothing.
    return objectivePanel && objectivePanel->activeInHierarchy();
}

// ---------------------------------------------------------------- lifecycle

void ChallengeController::Awake() {
    published_ = GameSession::Current().Publish(*this);
    if (!published_) {
        engine::Destroy(*this);  // a second controller
    }
}

void ChallengeController::OnDestroy() {
    // A second controller never published itself, so it must not withdraw anything when it goes.
    if (published_) {
        if (GameSession* session = GameSession::Find()) {
            session->Withdraw(*this);
        }
    }
}

void ChallengeController::OnEnable() {
    // Each handler added here has its Remove in OnDisable; a new event needs a line in both, or it
    // would still be bound to a disabled controller.
    if (MatchEvents* e = MatchEvents::Of()) {
        e->endPoint.Add(this, &ChallengeController::OnEndPoint);
        e->playerGotBall.Add(this, &ChallengeController::PlayerHasBall);
        e->ballHasShot.Add(this, &ChallengeController::OnBallShot);
        e->isGoal.Add(this, &ChallengeController::OnGoal);
        e->slideBtnUp.Add(this, &ChallengeController::OnSlideComplete);
        e->powerCardUsed.Add(this, &ChallengeController::OnPowerCardUsed);
        e->enemyHit.Add(this, &ChallengeController::OnEnemyHit);
        e->enemyGotBall.Add(this, &ChallengeController::OnEnemyGotBall);
    }
}

void ChallengeController::OnDisable() {
    if (MatchEvents* e = MatchEvents::Of()) {
        e->endPoint.Remove(this, &ChallengeController::OnEndPoint);
        e->playerGotBall.Remove(this, &ChallengeController::PlayerHasBall);
        e->ballHasShot.Remove(this, &ChallengeController::OnBallShot);
        e->isGoal.Remove(this, &ChallengeController::OnGoal);
        e->slideBtnUp.Remove(this, &ChallengeController::OnSlideComplete);
        e->powerCardUsed.Remove(this, &ChallengeController::OnPowerCardUsed);
        e->enemyHit.Remove(this, &ChallengeController::OnEnemyHit);
        e->enemyGotBall.Remove(this, &ChallengeController::OnEnemyGotBall);
    }
}

void ChallengeController::Start() {
    if (!published_) {
        return;
    }
    HudButtonListener* hud = Hud();
    // The widgets are built once, and not at all when the panel was supplied beforehand. This
    // comes before the mode check below, which hides some of them again.
    if (hud != nullptr && !objectivePanel) {
        ChallengeHud::Build(*this, hud->gameObject());
    }
    coaching = CoachingHud::Of();
    // Outside the challenge mode the controller clears its widgets away and removes itself, so
    // nothing below runs in an ordinary match.
    if (GameSession::Current().gameMode != GameMode::Challenges) {
        engine::SetActive(blackScreen, false);
        engine::SetActive(test_CompObjBtn, false);
        engine::SetActive(currentObjBtn, false);
        engine::Destroy(*this);
        return;
    }
    if (!haveDefinitions_) {
        // These half sizes serve when there is no Pitch object or it has no PitchLook. Otherwise
        // the real ones are used: a pitch 18 long gives 9.
        float halfLength = 9, halfWidth = 5.5f;
        if (GameObject* pitch = engine::Engine::Current().Find("Pitch")) {
            if (const PitchLook* look = pitch->GetComponent<PitchLook>()) {
                halfLength = look->length / 2;
                halfWidth = look->width / 2;
            }
        }
        SetDefinitions(ChallengeScriptable::LoadAll(halfLength, halfWidth));
    }
    if (GameLogic* logic = Logic()) {
        player = logic->player;
        opponent = logic->enemy;
        ball = logic->disc;
    }
    if (GameConstants::GetChallengeNo() > kLastChallenge) {
        // The whole set won, and the game ended on its result screen before leaving it started
        // the set again: there is no challenge past the last, so it starts again here.
        GameConstants::WriteTogether([] {
            GameConstants::ChallengesCompleted();
            GameConstants::SetChallengeNo(0);
        });
    }
    // Kept from the start because the saved number moves on during play. SkipRefused uses it to
    // tell a scene loaded for the final from one that reached the final after a drill.
    startedAsMatch_ = ChallengeRules::PlaysAsMatch();
    // Both goals start blocked; SetupChallenge opens the ones its challenge needs.
    engine::SetActive(oppGoalBlock, true);
    engine::SetActive(playerGoalBlock, true);
    Restart(blackScreen.Get());
    if (GetEndPoint() != EndPoint::Match) {
        if (hud != nullptr) {
            engine::SetActive(hud->scoreboard, false);
        }
        engine::SetActive(attemptHUD, true);
    }
    if (hud != nullptr) {
        hud->SetMyJoy(false);
    }
    Invoke(&ChallengeController::Initialize, 1.0f);
}

void ChallengeController::Initialize() {
    if (GameLogic* logic = Logic()) {
        SetKeeper(logic->gkEnemy, false);
        SetKeeper(logic->gkPlayer, false);
    }
    Analytics(State::started, GameConstants::GetChallengeNo());
    LoadObjective();
    // Challenges 0 and 1 are not set up here: their objective panel opens by itself, and its
    // Continue button calls SetupChallenge. The later ones begin at once.
    if (GameConstants::GetChallengeNo() > 1) {
        SetupChallenge();
    }
}

// ---------------------------------------------------------------- loading an objective

// A challenge whose file was refused is passed over, as if skipped; the final match cannot be
// (the set is won only by winning it). The final is played from a scene loaded for it, with its
// kick-off and clock: where the way leads there from a drill (a skip, a refused file), or the
// final itself is missing, it goes on through the menus.
bool ChallengeController::SkipRefused() {
    // Say challenge 2 was refused and 3 is good: the warning names it as 3, counted from one, the
    // saved number goes from 2 to 3, the objective returns to 0 and the loop stops. It never steps
    // past the final, which has to be won.
    int number = GameConstants::GetChallengeNo();
    while (number < kLastChallenge && Definition(number) == nullptr) {
        Log::Warning(Str("challenge ", number + 1, " cannot be played; going on to the next one"));
        number = GameConstants::AddChallengeNo(1);
        objectiveNo = 0;
    }
    // Past the last challenge there is nothing to load, and no menu is asked for either.
    if (number > kLastChallenge) {
        return false;
    }
    const bool finalHere = number == kLastChallenge && startedAsMatch_;
    if (Definition(number) == nullptr || (number == kLastChallenge && !finalHere)) {
        GameSession& session = GameSession::Current();
        // True when the final exists but this scene was started for a drill, false when the final
        // has no definition.
        session.fromMatchChallenge = Definition(number) != nullptr;
        session.RequestMenu(MenuState::LoadingMenu);
        return false;
    }
    return true;
}

void ChallengeController::LoadObjective() {
    // Runs for a repeated attempt as well as for a new objective, so everything an earlier attempt
    // may have changed is put back before the level is placed.
    endChallengeCalled = false;
    totalChallengeCompleted = false;
    GameLogic* logic = Logic();
    if (logic != nullptr) {
        SetKeeper(logic->gkEnemy, false);
        SetKeeper(logic->gkPlayer, false);
        // What an objective switched off comes back for the next one.
        if (GameObject* keeper = logic->gkEnemy.Get()) {
            if (auto* collider = keeper->GetComponent<engine::Collider>()) {
                collider->SetEnabled(true);
            }
        }
        engine::SetActive(logic->enemyGoalTrigger, true);
        // A power still running from the last attempt must not carry over into this one.
        logic->playerIsUnderPower = false;
        logic->enemyIsUnderPower = false;
        logic->powerShotOn = false;
        logic->enemyPowerShot = false;
    }
    HudButtonListener* hud = Hud();
    if (hud != nullptr) {
        hud->HideUI(false);
    }
    if (!SkipRefused()) {
        // When nothing can be played here the number is still brought up to date, and loaded_
        // stays false because no level was placed.
        challengeNo = GameConstants::GetChallengeNo();
        loaded_ = false;
        return;
    }
    challengeNo = GameConstants::GetChallengeNo();
    // The dereference depends on SkipRefused having returned true, which it does only when the
    // saved number has a definition.
    const ChallengeScriptable& definition = *Current();
    // Holds the index inside this definition: with two objectives, 5 becomes 1. A definition needs
    // at least one objective, since clamp is undefined when the upper bound is below the lower.
    objectiveNo = std::clamp(objectiveNo, 0, definition.Objectives() - 1);
    if (logic != nullptr && definition.endPoint != EndPoint::Match) {
        logic->SetPlaying();
    }
    ShowAttempts();
    // Power cards belong to the card challenge and the final; the drills show none.
    if (hud != nullptr) {
        engine::SetActive(hud->cardHolder, challengeNo >= 6);
    }
    PlaceLevel(definition);
    PlaceFootballers(definition);
    loaded_ = true;

    StartCoroutine(PanelRoutine(true, false));
    SetText(objectiveText, Upper(definition.objective[static_cast<std::size_t>(objectiveNo)]));
    SetText(objectiveTitle, Str("CHALLENGE ", challengeNo + 1));
    if (objectiveText) {
        Restart(&objectiveText->gameObject());
    }
    // With an instruction to read, game time stands still until OnClick_Continue sets the scale
    // back to 1.
    engine::Time::SetTimeScale(definition.hasMangerInstruc ? 0.0f : 1.0f);
    engine::SetActive(currentObjBtn, true);
    Fade(blackScreen, "TurnOff");
    // Cleared for the new attempt so that its outcome is told once, by ChallengeCompleted or by
    // EndRoutine.
    told_ = false;
    TellAttempt("start");
}

void ChallengeController::PlaceLevel(const ChallengeScriptable& definition) {
    GameObject& built =
        ChallengeLevel::Build(definition.level[static_cast<std::size_t>(objectiveNo)]);
    level = built;
    // Both counts start at zero. SetupChallenge or its routine sets the total later, and until
    // then BoxPileHit cannot complete anything.
    totalBoxPile = 0;
    pileHit = 0;
    // The red area the opponent runs to: a point of the level, handed to the opponent.
    const auto& red = definition.GetRedArea(objectiveNo);
    if (red) {
        GameObject& point = engine::CreateObject("RedAreaPoint");
        // As a child of the level the point is destroyed with it in Reload.
        point.transform().SetParent(&built.transform(), false);
        point.transform().SetPositionAndRotation(red->position, red->rotation());
        redAreaPoint = point.transform();
    } else {
        // Without this reset the opponent and GameLogic would be handed the point of an earlier
        // objective.
        redAreaPoint.Reset();
    }
    if (GameLogic* logic = Logic()) {
        logic->redArea = redAreaPoint;
        ++logic->levelsPlaced;
    }
    if (AIControl* ai = Ai()) {
        ai->redArea = redAreaPoint;
    }
}

void ChallengeController::PlaceFootballers(const ChallengeScriptable& definition) {
    if (GameObject* user = player.Get()) {
        const auto& spot = definition.GetPlayerPos(objectiveNo);
        user->transform().SetPositionAndRotation(spot.position, spot.rotation());
        // Stops the body, otherwise the footballer would carry his speed from the last attempt
        // into this one.
        if (auto* body = user->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    if (GameObject* rival = opponent.Get()) {
        const auto& spot = definition.GetOpponentPos(objectiveNo);
        if (spot) {
            // He is switched on before the move because an earlier objective without an opponent
            // spot may have switched him off. His agent is stopped first so that it does not go on
            // with its old run from the new place.
            rival->SetActive(true);
            if (AIControl* ai = Ai()) {
                ai->StopAgent();
            }
            rival->transform().SetPositionAndRotation(spot->position, spot->rotation());
        } else {
            rival->SetActive(false);
        }
    }
    if (GameObject* b = ball.Get()) {
        const auto& spot = definition.GetBallPos(objectiveNo);
        if (!spot) {
            b->SetActive(false);
            return;
        }
        // The ball is taken out of play while its owner is cleared, then moved as a kinematic body
        // so that physics does not push it. The velocities are zeroed last, once the body is
        // dynamic again, and the ball starts at rest.
        b->SetActive(false);
        Disc* disc = BallDisc();
        if (disc != nullptr) {
            disc->NullBallOwner();
        }
        auto* body = b->GetComponent<engine::Rigidbody>();
        if (body != nullptr) {
            body->SetKinematic(true);
        }
        b->SetActive(true);
        b->transform().SetPosition(spot->position);
        if (body != nullptr) {
            body->SetKinematic(false);
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
        if (disc != nullptr) {
            disc->SetEnabled(true);
        }
    }
}

// ---------------------------------------------------------------- the objective panel

engine::Routine ChallengeController::PanelRoutine(bool show, bool fromButton) {
    // The panel opens by itself in challenges 0, 1 and 7. In the others the call from
    // LoadObjective ends here, and the panel is reached through the objective button, which passes
    // fromButton as true.
    if (challengeNo != 0 && challengeNo != 1 && challengeNo != kLastChallenge && !fromButton) {
        co_return;
    }
    if (HudButtonListener* hud = Hud()) {
        hud->HideUI(false);
    }
    engine::SetActive(coverPanel, show);
    engine::SetActive(objectivePanel, show);
    engine::SetActive(currentObjBtn, !show);
    // The panel slides in from the left; Continue shows once it has landed and been read.
    engine::SetActive(continueBtn, false);
    // Real seconds are needed because the time scale may be 0 while the panel is open; a wait in
    // game time would then never end.
    co_await engine::WaitForSecondsRealtime(show ? kPanelSeconds : 0.0);
    // Looked at again because the panel may have been closed during the wait, and Continue must
    // not appear without it.
    if (show && objectivePanel && objectivePanel->activeSelf()) {
        engine::SetActive(continueBtn, true);
    }
    if (!show) {
        engine::SetActive(continueBtn, false);
    }
}

void ChallengeController::OnClick_Continue() {
    if (!ObjectivePanelOpen()) {
        return;
    }
    StartCoroutine(PanelRoutine(false, true));
    if (HudButtonListener* hud = Hud()) {
        hud->TurnOnUI();
    }
    // Continue starts challenges 0 and 1, and it also closes a panel reopened in the middle of an
    // attempt. SetupChallenge therefore has to stand being called again during the same attempt.
    SetupChallenge();
    engine::Time::SetTimeScale(1);
}

void ChallengeController::OnClick_CurrentObjBtn() {
    engine::Time::SetTimeScale(0);
    CoachingHud* c = coaching.Get();
    // A running instruction or card text is taken down first, so that it does not stay up beside
    // the objective panel.
    if ((c != nullptr && c->InstructionShown()) || PanelOfShown(cardInstrTxt)) {
        if (c != nullptr) {
            c->HideInstruction();
        }
        ShowPanelOf(cardInstrTxt, false);
    }
    if (HudButtonListener* hud = Hud()) {
        hud->HideUI(false);
    }
    StartCoroutine(PanelRoutine(true, true));
}

// ---------------------------------------------------------------- setting a challenge up

void ChallengeController::SetupChallenge() {
    // Can run more than once in an attempt, because Continue calls it each time. Steps that must
    // happen once are held back by cardFlag and scoreFlag.
    const ChallengeScriptable* definition = Current();
    HudButtonListener* hud = Hud();
    GameLogic* logic = Logic();
    if (definition == nullptr || hud == nullptr || logic == nullptr) {
        return;
    }
    // The match leaves the footballer and the joystick alone here; the drills switch both on, and
    // some of the cases below take the joystick away again.
    if (definition->endPoint != EndPoint::Match) {
        if (PlayerController* user = User()) {
            user->SetEnabled(true);
        }
        hud->SetMyJoy(true);
    }
    const int number = GameConstants::GetChallengeNo();
    if (number != 0 && number != 1 && number != kLastChallenge) {
        engine::SetActive(hud->pauseBtn, true);
        engine::SetActive(currentObjBtn, true);
    }
    Fade(blackScreen, "TurnOff");
    // The first pile of the level is where the arrow starts in challenge 3; BoxPileHit moves it on
    // as piles fall.
    GameObject* firstPile = nullptr;
    if (GameObject* built = level.Get()) {
        if (auto* pile = built->GetComponentInChildren<BoxParent>()) {
            firstPile = &pile->gameObject();
        }
    }
    switch (number) {
        case 0:
        case 1:
            // These two are about moving alone, so both action buttons go. They are completed by
            // the finish area through OnEndPoint.
            hud->SetShootBtn(false);
            hud->SetSlideBtn(false);
            break;
        case 2:
            StartCoroutine(Challenge2Routine(objectiveNo));
            break;
        case 3:
            engine::SetActive(attemptHUD, false);
            hud->SetShootBtn(true);
            hud->SetSlideBtn(false);
            engine::SetActive(ball, true);
            if (objectiveNo == 0) {
                // The goal is blocked and its trigger is off, so the three piles alone decide this
                // objective. The total has to match the piles the level holds, or BoxPileHit would
                // finish early or not at all.
                engine::SetActive(oppGoalBlock, true);
                totalBoxPile = 3;
                engine::SetActive(logic->enemyGoalTrigger, false);
                ArrowAndPanel(true, "SHOOT DOWN THE PILE OF BOXES", firstPile);
            } else {
                engine::SetActive(oppGoalBlock, false);
                engine::SetActive(logic->enemyGoalTrigger, true);
                // The keeper stands in the goal for show: with his collider off the ball passes
                // through him. LoadObjective turns the collider on again for the next objective.
                SetKeeper(logic->gkEnemy, true);
                if (GameObject* keeper = logic->gkEnemy.Get()) {
                    if (auto* collider = keeper->GetComponent<engine::Collider>()) {
                        collider->SetEnabled(false);
                    }
                }
                ArrowAndPanel(true, "SCORE A GOAL", logic->enemyGoalTrigger.Get());
            }
            break;
        case 4:
            StartCoroutine(Challenge4Routine(objectiveNo));
            break;
        case 5:
            engine::SetActive(attemptHUD, true);
            hud->SetShootBtn(false);
            hud->SetSlideBtn(true);
            hud->SetSlideBtnInteract(true);
            ArrowAndPanel(true, "SLIDE AND HIT OPPONENT", nullptr);
            // The owner is cleared before the ball is hidden, so nobody is left holding a ball
            // that is not in play. This challenge is won by the slide alone, through OnEnemyHit.
            if (Disc* disc = BallDisc()) {
                disc->NullBallOwner();
            }
            engine::SetActive(ball, false);
            if (AIControl* ai = Ai()) {
                ai->SetEnabled(true);
                ai->StopAgent();
            }
            break;
        case 6:
            // A second call in the same attempt stops here; otherwise closing the objective panel
            // would hand out another card and take the controls away again. Reload clears the flag
            // for the next attempt.
            if (cardFlag != 0) {
                break;
            }
            cardFlag = 1;
            engine::SetActive(attemptHUD, true);
            // The player starts without joystick and buttons, so using the card is the first thing
            // left to do. RefillMessage gives the controls back afterwards.
            hud->SetMyJoy(false);
            hud->SetShootBtn(false);
            hud->SetSlideBtn(false);
            logic->SetNoPowerUse(false);
            if (AIControl* ai = Ai()) {
                ai->SetEnabled(true);
                ai->StopAgent();
            }
            engine::SetActive(ball, true);
            if (Disc* disc = BallDisc()) {
                disc->NullBallOwner();
            }
            engine::SetActive(oppGoalBlock, false);
            if (CoachingHud* c = coaching.Get()) {
                engine::SetActive(c->cardThumb0, true);
            }
            ShowPanelOf(cardInstrTxt, true);
            SetText(cardInstrTxt, "FREEZE OPPONENT AND SCORE A GOAL");
            Restart(cardInstrTxt ? &cardInstrTxt->gameObject() : nullptr);
            Restart(objectiveText ? &objectiveText->gameObject() : nullptr);
            logic->events().spawnCard.Raise(2);
            break;
        case kLastChallenge:
            engine::SetActive(attemptHUD, false);
            engine::SetActive(test_CompObjBtn, false);
            engine::SetActive(oppGoalBlock, false);
            engine::SetActive(playerGoalBlock, false);
            SetKeeper(logic->gkEnemy, true);
            SetKeeper(logic->gkPlayer, true);
            // The score and the clock are set once. The final opens its panel by itself and is
            // also set up directly, so Continue calls this again, and without the flag that would
            // wind the running match back.
            if (scoreFlag == 0) {
                scoreFlag = 1;
                logic->SetGoalsMaually(3, 5);
                // A length of zero in the definition leaves the match with the length it already
                // has.
                if (const ChallengeScriptable* final = Current();
                    final != nullptr && final->matchSeconds > 0) {
                    logic->matchLength = final->matchSeconds;
                    logic->timePassed = final->matchSeconds;
                }
            }
            engine::SetActive(hud->scoreboard, true);
            break;
        default:
            break;
    }
}

engine::Routine ChallengeController::Challenge2Routine(int objective) {
    HudButtonListener* hud = Hud();
    GameLogic* logic = Logic();
    if (hud == nullptr || logic == nullptr) {
        co_return;
    }
    engine::SetActive(attemptHUD, false);
    hud->SetShootBtn(true);
    hud->SetSlideBtn(false);
    // Shooting and moving stay off while the hint or the pause runs; each branch gives back what
    // its objective needs.
    hud->SetShootBtnInteract(false);
    hud->SetMyJoy(false);
    engine::SetActive(ball, true);
    if (objective == 0) {
        // The footballer waits with the ball at his feet while the hint shows how to shoot.
        if (PlayerController* user = User()) {
            user->ResetPlayer(false);
        }
        engine::SetActive(oppGoalBlock, false);
        // The goal is open but does not count: the shot itself completes this objective, in
        // OnBallShot, which then closes the goal and turns the trigger on again.
        engine::SetActive(logic->enemyGoalTrigger, false);
        SetKeeper(logic->gkEnemy, true);
        ShootHint(true);
        if (CoachingHud* c = coaching.Get()) {
            c->SetFiller(c->shootFiller, true);
        }
        SliderDisplay(true, true);
        co_await engine::WaitForSeconds(3);
        // Asked for again because the footballer may have gone during the three seconds.
        if (PlayerController* user = User()) {
            user->ResetPlayer(true);
        }
        SliderDisplay(false, true);
        if (CoachingHud* c = coaching.Get()) {
            c->SetFiller(c->shootFiller, false);
        }
        hud->SetShootBtnInteract(true);
        co_return;
    }
    co_await engine::WaitForSeconds(2);
    // Set after the pause, so a pile that falls in the first two seconds cannot complete the
    // objective while the total is still 0.
    totalBoxPile = 1;
    GameObject* pile = nullptr;
    if (GameObject* built = level.Get()) {
        if (auto* first = built->GetComponentInChildren<BoxParent>()) {
            pile = &first->gameObject();
        }
    }
    ArrowAndPanel(true, "SHOOT DOWN THE PILE OF BOXES", pile);
    hud->SetMyJoy(true);
    hud->SetShootBtnInteract(true);
}

engine::Routine ChallengeController::Challenge4Routine(int objective) {
    HudButtonListener* hud = Hud();
    if (hud == nullptr) {
        co_return;
    }
    engine::SetActive(opponent, true);
    engine::SetActive(ball, true);
    AIControl* ai = Ai();
    if (objective == 0) {
        // Until the hint has run its three seconds, OnSlideComplete ignores the slide button. The
        // flag goes up at the end, together with the button itself.
        slideHintDone_ = false;
        engine::SetActive(attemptHUD, false);
        hud->SetShootBtn(false);
        hud->SetSlideBtn(true);
        hud->SetSlideBtnInteract(false);
        if (ai != nullptr) {
            ai->StopAgent();
        }
        SlideHint(true);
        hud->SetMyJoy(false);
        SliderDisplay(true, false);
        if (CoachingHud* c = coaching.Get()) {
            c->SetFiller(c->slideFiller, true);
        }
        co_await engine::WaitForSeconds(3);
        if (AIControl* again = Ai()) {
            again->SetEnabled(true);
        }
        if (PlayerController* user = User()) {
            user->ResetPlayer(true);
        }
        SliderDisplay(false, false);
        if (CoachingHud* c = coaching.Get()) {
            c->SetFiller(c->slideFiller, false);
        }
        SlideHint(false);
        hud->SetSlideBtnInteract(true);
        slideHintDone_ = true;
        co_return;
    }
    // The second objective is a chase: the opponent runs for the red area and the player has to
    // win the ball first. There is no hint, so the joystick works from the start.
    engine::SetActive(attemptHUD, true);
    if (ai != nullptr) {
        ai->SetEnabled(true);
        ai->stopMoving = false;
    }
    hud->SetMyJoy(true);
    // A frame passes between enabling the opponent and sending him off with PlayAgent.
    co_await engine::NextFrame();
    if (PlayerController* user = User()) {
        user->ResetPlayer(true);
    }
    if (AIControl* again = Ai()) {
        // The opponent starts on the ball and runs it to the red area.
        again->PlayAgent();
    }
    hud->SetShootBtn(false);
    hud->SetSlideBtn(true);
    hud->SetSlideBtnInteract(true);
    ArrowAndPanel(true, "GET BALL BEFORE OPPONENT REACH RED AREA!", nullptr);
}

// ---------------------------------------------------------------- HUD helpers

void ChallengeController::ArrowAndPanel(bool show, const std::string& text, GameObject* target) {
    CoachingHud* c = coaching.Get();
    if (c == nullptr) {
        return;
    }
    // Without a target the arrow rides over the opponent; never in the red-area chase, where
    // the opponent is plain to see and the arrow would only hide the ball.
    GameObject* over = target != nullptr ? target : opponent.Get();
    // A metre over a target (over a pile's top), the opponent's marker height over him.
    float height = CoachingHud::kArrowHeight;
    if (target != nullptr) {
        const BoxParent* pile = target->GetComponent<BoxParent>();
        const engine::Transform* flag = pile != nullptr ? target->transform().GetChild(0) : nullptr;
        // A pile whose first child sits at a local height of 0.5 gets its arrow at 1.5; a target
        // that is no pile gets 1.
        height = 1.0f + (flag != nullptr ? flag->localPosition().y : 0.0f);
    }
    c->PointArrowAt(show && !(challengeNo == 4 && objectiveNo == 1) ? over : nullptr, height);
    if (show) {
        c->ShowInstruction(text);
    } else {
        c->HideInstruction();
    }
}

void ChallengeController::SliderDisplay(bool show, bool shotGauge) {
    CoachingHud* c = coaching.Get();
    if (c == nullptr) {
        return;
    }
    // One routine serves both gauges: true picks the shot's and false the slide's, so a show and
    // its later hide must pass the same value.
    const engine::Ref<engine::Image>& gauge = shotGauge ? c->powerSlider : c->hitSlider;
    if (show) {
        c->ShowGauge(gauge, player.Get());
    } else {
        c->HideGauge(gauge);
    }
}

void ChallengeController::ShootHint(bool show) {
    if (CoachingHud* c = coaching.Get()) {
        engine::SetActive(c->shootThumb, show);
        if (show) {
            CoachingHud::ShowLabel(c->rightThumbTxt, "HOLD TO SHOOT");
        } else {
            CoachingHud::HideLabel(c->rightThumbTxt);
        }
    }
}

void ChallengeController::SlideHint(bool show) {
    if (CoachingHud* c = coaching.Get()) {
        engine::SetActive(c->slideThumb, show);
        if (show) {
            CoachingHud::ShowLabel(c->slideThumbTxt, "HOLD TO SLIDE");
        } else {
            CoachingHud::HideLabel(c->slideThumbTxt);
        }
    }
}

// The counter names the attempt being played ("ATTEMPT 1 / 3" before any failure, where a
// count of failures would read "FAILED 0 / 3"); the third failure ends on the lose panel.
void ChallengeController::ShowAttempts() {
    // No failures show 1 and two show 3. The cap matters after the third failure, when the count
    // would otherwise read 4 while the ending still runs.
    SetText(attemptsCountText, std::to_string(std::min(attemptsCount + 1, kAttemptsAllowed)));
}

void ChallengeController::DisableChallengeUI() {
    // Runs twice on a win, from ChallengeCompleted and again from EndRoutine, so it only switches
    // things off and must not toggle or count.
    if (HudButtonListener* hud = Hud()) {
        hud->SetMyJoy(false);
        hud->SetShootBtn(false);
        hud->SetSlideBtn(false);
    }
    engine::SetActive(currentObjBtn, false);
    ShowPanelOf(cardInstrTxt, false);
    if (CoachingHud* c = coaching.Get()) {
        c->HideInstruction();
        ShootHint(false);
        engine::SetActive(c->slideThumb, false);
        engine::SetActive(c->cardThumb0, false);
    }
}

void ChallengeController::TellAttempt(const char* outcome) const {
    const ChallengeScriptable* definition = Current();
    if (definition == nullptr) {
        return;
    }
    // For challengeNo 2, the first of two objectives and one earlier failure this reads "challenge
    // 3 objective 1/2 attempt 2: " followed by the outcome.
    ModeStory::Tell(Str("challenge ", challengeNo + 1, " objective ", objectiveNo + 1, "/",
                        definition->Objectives(), " attempt ", attemptsCount + 1, ": ", outcome));
}

// ---------------------------------------------------------------- the game's events

// The finish area: the objective is reached, unless this attempt was decided already.
void ChallengeController::OnEndPoint() {
    if (!endChallengeCalled) {
        // The flag goes up before the call so that a second touch of the area is ignored. Unlike
        // the other wins this one has no two-second delay.
        endChallengeCalled = true;
        ChallengeCompleted();
    }
}

void ChallengeController::PlayerHasBall() {
    // Winning the ball completes either objective of challenge 4; in the other challenges having
    // the ball means nothing here.
    if (challengeNo != 4 || endChallengeCalled) {
        return;
    }
    if (AIControl* ai = Ai()) {
        ai->StopAgent();
        ai->Reset(false);
    }
    ArrowAndPanel(false, "", nullptr);
    CompleteAfter(2);
}

void ChallengeController::OnBallShot() {
    const ChallengeScriptable* definition = Current();
    // Applies to the first objective of a challenge that ends on a shot. A later objective of the
    // same challenge is decided by the piles instead.
    if (definition == nullptr || definition->endPoint != EndPoint::BallIsShot || objectiveNo != 0 ||
        endChallengeCalled) {
        return;
    }
    CompleteAfter(2);
    if (GameLogic* logic = Logic()) {
        engine::SetActive(logic->enemyGoalTrigger, true);
    }
    engine::SetActive(oppGoalBlock, true);
}

void ChallengeController::OnGoal(bool /*isPlayerGoal*/) {
    // Goals decide the second objective of challenge 3 and the card challenge. In the final a goal
    // ends nothing here.
    if (endChallengeCalled || !((challengeNo == 3 && objectiveNo == 1) || challengeNo == 6)) {
        return;
    }
    if (challengeNo == 6) {
        cardFlag = 0;
    }
    CompleteAfter(2);
}

void ChallengeController::OnSlideComplete() {
    // The first slide after the hint is practice: it brings the joystick back and points the arrow
    // at the ball. Taking the ball then completes the objective in PlayerHasBall.
    if (challengeNo != 4 || objectiveNo != 0 || !slideHintDone_ || endChallengeCalled) {
        return;
    }
    ArrowAndPanel(true, "SLIDE AND GET BALL", ball.Get());
    if (HudButtonListener* hud = Hud()) {
        hud->SetMyJoy(true);
    }
}

void ChallengeController::OnPowerCardUsed() {
    if (challengeNo != 6 || endChallengeCalled) {
        return;
    }
    if (CoachingHud* c = coaching.Get()) {
        engine::SetActive(c->cardThumb0, false);
    }
    SetText(cardInstrTxt, "POWER CARDS TAKES TIME TO REFILL");
    // The refill text stays for three seconds before RefillMessage returns to the task and hands
    // over the controls.
    Invoke(&ChallengeController::RefillMessage, 3.0f);
}

void ChallengeController::RefillMessage() {
    // Checked again because the attempt may have been decided within those three seconds, and the
    // buttons must not come back during its ending.
    if (endChallengeCalled) {
        return;
    }
    SetText(cardInstrTxt, "FREEZE OPPONENT AND SCORE A SCORE");
    if (AIControl* ai = Ai()) {
        ai->SetEnabled(false);
    }
    if (HudButtonListener* hud = Hud()) {
        hud->SetShootBtn(true);
        hud->SetSlideBtn(true);
        hud->SetMyJoy(true);
    }
}

void ChallengeController::OnEnemyHit() {
    if (challengeNo != 5 || endChallengeCalled) {
        return;
    }
    CompleteAfter(2);
    if (HudButtonListener* hud = Hud()) {
        hud->SetSlideBtn(false);
    }
}

void ChallengeController::OnEnemyGotBall() {
    // The one event here that fails an attempt: in the card challenge the opponent must not reach
    // the ball. A goal already scored has set the flag, so a touch after it changes nothing.
    if (challengeNo == 6 && !endChallengeCalled) {
        EndChallenge(false);
    }
}

// ---------------------------------------------------------------- completing

void ChallengeController::CompleteAfter(float seconds) {
    // The attempt is decided now, though its ending starts later. Setting the flag at once keeps
    // events during the delay from completing it twice or failing it after all.
    endChallengeCalled = true;
    Invoke(&ChallengeController::Complete, seconds);
}

void ChallengeController::Complete() {
    ChallengeCompleted();
}

void ChallengeController::BoxPileHit() {
    ++pileHit;
    // The arrow moves on to a pile still standing.
    CoachingHud* c = coaching.Get();
    GameObject* built = level.Get();
    if (c != nullptr && c->arrowTarget && built != nullptr && pileHit < totalBoxPile) {
        // The search covers the whole scene, so the pile must also belong to the current level.
        for (BoxParent* pile : engine::Engine::Current().FindObjectsOfType<BoxParent>()) {
            if (pile->singleHitFlag == 0 &&
                ChallengeLevel::Of(*pile) == built->GetComponent<ChallengeLevel>()) {
                const engine::Transform* flag = pile->transform().GetChild(0);
                c->PointArrowAt(&pile->gameObject(),
                                1.0f + (flag != nullptr ? flag->localPosition().y : 0.0f));
                break;
            }
        }
    }
    // With three piles the first two hits only move the arrow, and the third makes 3 >= 3 and
    // completes. The test for a total above zero keeps a hit before the set-up from passing as 1
    // >= 0.
    if (pileHit >= totalBoxPile && totalBoxPile > 0 && !endChallengeCalled) {
        // Set before the event is raised, so a listener that causes another hit finds the attempt
        // already decided.
        endChallengeCalled = true;
        if (MatchEvents* events = MatchEvents::Of()) {
            events->callEndChallenge.Raise();
        }
        pileHit = 0;
        CompleteAfter(2);
    }
}

void ChallengeController::ChallengeCompleted() {
    if (endRunning_) {
        return;  // this attempt has ended already
    }
    // Told before the counters change: further down the objective moves on or the attempts return
    // to zero, and the line would then name the wrong one.
    TellAttempt("success");
    told_ = true;
    DisableChallengeUI();
    const ChallengeScriptable* definition = Definition(GameConstants::GetChallengeNo());
    if (definition == nullptr) {
        return;
    }
    const int n = definition->Objectives();
    // With two objectives, winning index 0 moves on to index 1 and the challenge number stays.
    // Winning index 1 ends the challenge and raises the saved number.
    if (objectiveNo == n - 1) {
        UpdateForNextChallenge();
    } else if (objectiveNo < n - 1) {
        ++objectiveNo;
    } else {
        return;
    }
    EndChallenge(true);
}

void ChallengeController::RecordWin(int number) {
    // The win and the reward its result screen pays a moment later are recorded together;
    // should the game stop before that screen, the next start pays it.
    GameConstants::WriteTogether([&] {
        if (number <= kLastChallenge) {
            GameConstants::AddChallengeNo(1);
        }
        GameConstants::SetOwed(GameConstants::Owed::ChallengeWin);
    });
}

void ChallengeController::UpdateForNextChallenge() {
    // Only the saved number moves on here. The member challengeNo keeps the challenge just won,
    // which EndRoutine and AdAfterChallenge still need; LoadObjective catches it up.
    objectiveNo = 0;
    attemptsCount = 0;
    RecordWin(challengeNo);
    totalChallengeCompleted = true;
}

void ChallengeController::ResetChallangeData(bool fromWin) {
    objectiveNo = 0;
    attemptsCount = 0;
    // After a win the saved number already names the next challenge, so playing the same one again
    // means stepping back by one.
    if (fromWin) {
        GameConstants::AddChallengeNo(-1);
    }
}

void ChallengeController::EndChallenge(bool success) {
    // The flag stays up until Reload, so one attempt gets one ending however many callers ask for
    // it.
    if (endRunning_) {
        return;
    }
    endRunning_ = true;
    StartCoroutine(EndRoutine(success));
}

engine::Routine ChallengeController::EndRoutine(bool success) {
    // Set here as well, because EndChallenge can be reached without CompleteAfter, as
    // OnEnemyGotBall does.
    endChallengeCalled = true;
    const ChallengeScriptable* definition = Current();
    const bool match = definition != nullptr && definition->endPoint == EndPoint::Match;
    if (!told_) {
        TellAttempt(success ? "success" : "failed");
    }
    if (PlayerController* user = User()) {
        user->ResetPlayer(false);
    }
    if (opponent && opponent->activeInHierarchy()) {
        if (AIControl* ai = Ai()) {
            ai->StopAgent();
            ai->Reset(false);
        }
    }
    DisableChallengeUI();
    ArrowAndPanel(false, "", nullptr);
    GameSession& session = GameSession::Current();
    const bool finalStages = challengeNo == 6 || challengeNo == kLastChallenge;
    // What this end writes is kept together: the number, the unlocked power, the finished set.
    GameConstants::WriteTogether([&] {
        // The match raises its number here. A drill's number went up already in RecordWin, and
        // raising it again would skip a challenge.
        if (success && challengeNo <= kLastChallenge && match) {
            GameConstants::AddChallengeNo(1);
        }
        if (success && finalStages) {
            GameConstants::SaveUnlockedPowerIndex(0);
        }
        if (success && challengeNo == kLastChallenge) {
            GameConstants::ChallengesCompleted();
        }
        // These wins open the result screen (below), which pays the reward a moment later.
        if (success && (totalChallengeCompleted || finalStages)) {
            GameConstants::SetOwed(GameConstants::Owed::ChallengeWin);
        }
    });
    GameLogic* logic = Logic();
    HudButtonListener* hud = Hud();
    if (success) {
        if (!match && logic != nullptr) {
            logic->events().Cue(MatchCue::CrowdCheering);
        }
        if (PlayerController* user = User()) {
            user->PlayerWinStatus(true);
        }
        // The footballer's reaction plays for two seconds before the splash and the confetti come.
        co_await engine::WaitForSeconds(2);
        if (!match && hud != nullptr) {
            hud->ShowWinLoseSplash(true);
        }
        if (logic != nullptr) {
            logic->effects().PlayConfetti();
        }
        co_await engine::WaitForSeconds(loadTime);
    } else {
        if (!match && logic != nullptr) {
            logic->events().Cue(MatchCue::CrowdDisappointed);
        }
        if (PlayerController* user = User()) {
            user->PlayerWinStatus(false);
        }
        co_await engine::WaitForSeconds(2);
        if (!match && hud != nullptr) {
            hud->ShowWinLoseSplash(false);
        }
        // The failure is counted after the splash, so TellAttempt above still named the attempt
        // that was played.
        ++attemptsCount;
        ShowAttempts();
        co_await engine::WaitForSeconds(3);
    }
    if (success && finalStages) {
        // The card challenge and the final always open the result screen when won, whichever way
        // the win came in, so the flag is raised here too.
        totalChallengeCompleted = true;
        session.fromMatchChallenge = true;
    }
    if (challengeNo == kLastChallenge) {
        if (success) {
            if (logic != nullptr) {
                logic->events().Cue(MatchCue::ClockTickOff);
            }
        }
        totalChallengeCompleted = totalChallengeCompleted || success;
        session.fromMatchChallenge = true;
    }

    if (success && totalChallengeCompleted) {
        // The saved number is one ahead after the win: winning challenge 3 has made it 4, and 4 -
        // 1 reports 3.
        Analytics(State::win, GameConstants::GetChallengeNo() - 1);
        session.isPlayerWon = true;
        shouldSendStartedLog = true;
        AdAfterChallenge();
        summaryMenu = OpenSummary();
        totalChallengeCompleted = false;
        // The routine stops here until summaryMenu is cleared. When OpenSummary returned false the
        // condition already holds and the challenge goes on in place.
        co_await engine::WaitUntil([this] { return !summaryMenu; });
    } else if (!success && challengeNo == kLastChallenge) {
        session.isPlayerWon = false;
        session.fromMatchChallenge = true;
        summaryMenu = OpenSummary();
        totalChallengeCompleted = false;
        Analytics(State::lose, GameConstants::GetChallengeNo());
        co_await engine::WaitUntil([this] { return !summaryMenu; });
    }
    // The attempt check: two failures reload in place, the third opens the lose panel.
    if (attemptsCount >= kAttemptsAllowed) {
        Analytics(State::lose, GameConstants::GetChallengeNo());
        session.isPlayerWon = false;
        summaryMenu = OpenSummary();
        if (!summaryMenu) {
            // Back to the first objective with no failures counted, so the counter shows 1 again
            // after the reload.
            ResetChallangeData(false);  // no lose panel to retry from: the challenge again
        }
        co_await engine::WaitUntil([this] { return !summaryMenu; });
        shouldSendStartedLog = true;
    }
    Fade(blackScreen, "TurnOn");
    // The second gives the fade time to cover the pitch before the level is taken away.
    Invoke(&ChallengeController::Reload, 1.0f);
}

// The result screen; false when none will open (a match scene on its own, without the menus),
// and then the challenge goes on in place rather than wait for it.
bool ChallengeController::OpenSummary() {
    GameSession& session = GameSession::Current();
    const bool accepted = session.RequestMenu(MenuState::MatchEndMenu);
    return accepted && static_cast<bool>(session.screenExists);
}

void ChallengeController::AdAfterChallenge() {
    AdController* ads = AdController::instance();
    if (ads == nullptr) {
        return;
    }
    // After winning the third challenge (number 2) the player is asked for a rating, and no ad is
    // shown on that occasion even if the rating menu is not there. The other wins show a
    // full-screen ad.
    if (challengeNo == 2) {
        if (InappReviewManager* review = ads->iapInstance.Get()) {
            review->showRateMenu();
        }
        return;
    }
    ads->ShowAd(AdController::AdType::INTERSTITIAL);
}

void ChallengeController::Reload() {
    // From here a new attempt can end again; without this, EndChallenge would ignore the outcome
    // of the next one.
    endRunning_ = false;
    if (CoachingHud* c = coaching.Get()) {
        c->PointArrowAt(nullptr);  // it may point at a prop of the level going now
    }
    if (GameObject* old = level.Get()) {
        engine::Destroy(*old);
    }
    // Cleared at once, so that nothing reaches the old level before PlaceLevel stores the new one.
    level.Reset();
    if (PlayerController* user = User()) {
        user->ResetPlayer(true);
        user->PlayerIdle();
    }
    // Has to be cleared before SetupChallenge below, or a retry of the card challenge would get no
    // card.
    cardFlag = 0;
    LoadObjective();
    // A start is reported after a win or after the third failure. The first two failures reload in
    // place and count as the same run.
    if (shouldSendStartedLog) {
        Analytics(State::started, GameConstants::GetChallengeNo());
        shouldSendStartedLog = false;
    }
    // The same rule as in Initialize: challenges 0 and 1 wait for Continue on their panel.
    if (GameConstants::GetChallengeNo() > 1) {
        SetupChallenge();
    }
}
