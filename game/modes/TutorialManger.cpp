/*
 * Drives the tutorial as a chain of steps kept in the session: match events mark a step as done, a
 * delayed CompleteTask() moves to the next, and routines such as ShootStep() and SlideStep() set
 * up controls, hints and the keeper. Two ways lead to the end, the slide tackle and a goal after
 * the third power card; both pass through EndRoutine() to ShowSummary() and then Finish(). The
 * skip button cuts straight to the summary. Waits can overlap, so triggered_, completionsPending_,
 * ending_ and finished_ keep a step or the ending from running twice.
 */
#include "game/modes/TutorialManger.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/CoachingHud.h"
#include "game/match/GameLogic.h"
#include "game/match/GoalKeeper.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEvents.h"
#include "game/match/PlayerController.h"
#include "game/match/PowerCardManager.h"
#include "game/match/UiBuild.h"
#include "game/modes/ModeRules.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::GameObject;
using Step = TutorialState;

namespace {

GameSession& Session() {
    return GameSession::Current();
}

}  // namespace

// The wording is picked at each call, so a hint follows the session's keysAndPad as it stands when
// the hint is shown.
const char* TutorialManger::MoveText() {
    return Session().keysAndPad ? kMoveKeysText : kMoveText;
}
const char* TutorialManger::ShootText() {
    return Session().keysAndPad ? kShootKeysText : kShootText;
}
const char* TutorialManger::SlideText() {
    return Session().keysAndPad ? kSlideKeysText : kSlideText;
}

// The step lives in the session rather than in this component, so it can outlast the component,
// and Start() has to put it back to Idle.
TutorialState TutorialManger::state() {
    return Session().tutorialState;
}

// There is no default case, so a compiler that checks enum switches can point out a step added
// without a name. The "?" is for a value outside the list.
const char* TutorialManger::StepName(TutorialState step) {
    switch (step) {
        case Step::Idle:
            return "Idle";
        case Step::Movement:
            return "Movement";
        case Step::PickBall:
            return "PickBall";
        case Step::Shoot:
            return "Shoot";
        case Step::Slide:
            return "Slide";
        case Step::HitEnemy:
            return "HitEnemy";
        case Step::SnatchCard:
            return "SnatchCard";
        case Step::Completed:
            return "Completed";
    }
    return "?";
}

// Hands over the scene objects that the steps switch on and off. Controller() finds its component
// through player, so while player is empty the changes of control do nothing.
void TutorialManger::SetObjectsRef(GameObject* player_, GameObject* enemy_, GameObject* disc_,
                                   GameObject* gkEnemy_, GameObject* gkPlayer_,
                                   GameObject* playerPool_, GameObject* enemyPoolArrow_,
                                   GameObject* enemyArrowUI_) {
    player = player_;
    enemy = enemy_;
    disc = disc_;
    gkEnemy = gkEnemy_;
    gkPlayer = gkPlayer_;
    playerPool = playerPool_;
    enemyPoolArrow = enemyPoolArrow_;
    enemyArrowUI = enemyArrowUI_;
}

// Looked up afresh at each use and possibly null, like Coaching() below. Routines ask again after
// a wait, because what they found before it may be gone by then.
HudButtonListener* TutorialManger::Hud() const {
    return HudButtonListener::instance();
}

CoachingHud* TutorialManger::Coaching() const {
    return CoachingHud::Of();
}

PlayerController* TutorialManger::Controller() const {
    return player ? player->GetComponent<PlayerController>() : nullptr;
}

// Acts only on a real change, so setting the current step again tells listeners nothing. The
// session is written before the event is raised, so a listener that reads state() already sees the
// new step.
void TutorialManger::SetState(TutorialState step) {
    if (Session().tutorialState == step) {
        return;
    }
    Session().tutorialState = step;
    engine::Log::Debug(std::string("tutorial step: ") + StepName(step));
    if (MatchEvents* events = MatchEvents::Of()) {
        events->tutorialStep.Raise(step);
    }
}

// ---------------------------------------------------------------- lifecycle

void TutorialManger::OnEnable() {
    // Each Add here has its Remove in OnDisable(). A handler put into one must go into the other,
    // or the events would go on calling a component that is off.
    if (MatchEvents* events = MatchEvents::Of()) {
        events->kickedOff.Add(this, &TutorialManger::OnKickOff);
        events->jsMoved.Add(this, &TutorialManger::OnMovement);
        events->playerGotBall.Add(this, &TutorialManger::OnPickBall);
        events->isGoal.Add(this, &TutorialManger::UponGoal);
        events->slided.Add(this, &TutorialManger::OnSlideComplete);
        events->enemyHit.Add(this, &TutorialManger::OnEnemyHit);
        events->powerCardUsed.Add(this, &TutorialManger::OnPowerCardUsed);
        events->powerIsFull.Add(this, &TutorialManger::OnPowerFull);
    }
}

void TutorialManger::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->kickedOff.Remove(this, &TutorialManger::OnKickOff);
        events->jsMoved.Remove(this, &TutorialManger::OnMovement);
        events->playerGotBall.Remove(this, &TutorialManger::OnPickBall);
        events->isGoal.Remove(this, &TutorialManger::UponGoal);
        events->slided.Remove(this, &TutorialManger::OnSlideComplete);
        events->enemyHit.Remove(this, &TutorialManger::OnEnemyHit);
        events->powerCardUsed.Remove(this, &TutorialManger::OnPowerCardUsed);
        events->powerIsFull.Remove(this, &TutorialManger::OnPowerFull);
    }
}

void TutorialManger::Start() {
    if (Session().gameMode != GameMode::Tutorial) {
        SetEnabled(false);  // only the tutorial runs it
        return;
    }
    // Idle from the start, so that the kick-off turns on the tutorial's first controls.
    SetState(Step::Idle);
    BuildSkipButton();
}

// The kick-off has turned the controls on: only the joystick stays, the user's keeper and the
// pool go, and the first instruction follows.
void TutorialManger::OnKickOff() {
    // Only the first kick-off counts: a later one would hide the ball and start the first
    // instruction again in the middle of another step.
    if (started_ || !isActiveAndEnabled()) {
        return;
    }
    started_ = true;
    if (HudButtonListener* hud = Hud()) {
        hud->SetShootBtn(false);
        hud->SetSlideBtn(false);
    }
    // The joystick stays on: the first three steps are played with it.
    engine::SetActive(gkPlayer, false);
    engine::SetActive(playerPool, false);
    // The ball comes with "RUN TO THE BALL": before it the user may not take it, and a ball
    // at rest that the footballer cannot take would be walked through.
    engine::SetActive(disc, false);
    SetState(Step::Idle);
    StartCoroutine(FirstInstruction());
}

engine::Routine TutorialManger::FirstInstruction() {
    co_await engine::WaitForSeconds(leftThumbTime);
    // The step is set before the hint, so a missing coaching HUD costs only the hint: OnMovement()
    // and Update() can still complete the step.
    SetState(Step::Movement);
    if (CoachingHud* c = Coaching()) {
        engine::SetActive(c->leftThumb, true);
        CoachingHud::ShowLabel(c->leftThumbTxt, MoveText());
    }
}

// A person who steers before the instruction, or with the keys, still moves on: a drag or a
// steer during the movement step completes it when the joystick's first drag is spent.
void TutorialManger::Update() {
    // A completion already waiting is left to do the job. A drag made 1 s before this step begins
    // ends its 2 s wait 1 s into the step and completes it; a second wait started here in the
    // meantime would end in PickBall and skip that step.
    if (!started_ || state() != Step::Movement || completionsPending_ > 0 ||
        triggered_ == Step::Movement) {
        return;
    }
    const HudButtonListener* hud = Hud();
    const engine::Joystick* stick = hud != nullptr ? hud->Joystick() : nullptr;
    const bool dragging = stick != nullptr && stick->isActiveAndEnabled() && stick->isDragging() &&
                          (stick->Horizontal() != 0 || stick->Vertical() != 0);
    // Either direction counts, and a small offset of a resting stick does not: -0.5 passes, 0.05
    // does not.
    const bool steering = std::abs(engine::Input::GetAxis("Horizontal")) > 0.1f ||
                          std::abs(engine::Input::GetAxis("Vertical")) > 0.1f;
    if (dragging || steering) {
        triggered_ = Step::Movement;
        StartCoroutine(CompleteTask(2));
    }
}

// ---------------------------------------------------------------- triggers

void TutorialManger::OnMovement() {
    // Whatever the step: a drag in the first seconds completes nothing when its wait ends.
    if (state() == Step::Movement) {
        if (triggered_ == Step::Movement) {
            return;  // a steer this frame has already started the completion
        }
        // Set only in the movement step. A drag during Idle leaves triggered_ alone, so if its
        // wait runs out before the step begins, a later steer can still complete the step.
        triggered_ = Step::Movement;
    }
    StartCoroutine(CompleteTask(2));
}

void TutorialManger::OnPickBall() {
    // The step stays PickBall during the 2 s wait, so triggered_ has to keep a second touch out.
    // Without it, touches at 0 s and 1 s would finish at 2 s and 3 s, and the second would find
    // Shoot and end that step with no goal scored.
    if (state() != Step::PickBall || triggered_ == Step::PickBall) {
        return;
    }
    triggered_ = Step::PickBall;
    if (CoachingHud* c = Coaching()) {
        c->PointArrowAt(nullptr);
        c->HideInstruction();
    }
    StartCoroutine(CompleteTask(2));
}

void TutorialManger::UponGoal(bool playerGoal) {
    // Goals fall into three groups: the one the shoot step waits for, the one that ends the run
    // once the cards have led to Completed, and the rest, which only bring the ball back. A second
    // goal within 2 s of the first is in the last group, as triggered_ is already Shoot.
    CoachingHud* c = Coaching();
    if (playerGoal && state() == Step::Shoot && triggered_ != Step::Shoot) {
        triggered_ = Step::Shoot;
        if (c != nullptr) {
            engine::SetActive(c->shootThumb, false);
            CoachingHud::HideLabel(c->rightThumbTxt);
            c->PointArrowAt(nullptr);
        }
        CelebrateGoal();
        engine::SetActive(enemyPoolArrow, false);
        // The keeper stood aside for this goal only, so its blocking comes back before the next
        // step.
        KeeperCanBlock(true);
        StartCoroutine(CompleteTask(2));
    } else if (playerGoal && state() == Step::Completed && !ending_) {
        CelebrateGoal();
        StartCoroutine(EndRoutine());
    } else {
        // An own goal, or one the step does not ask for: the ball comes back to play once
        // the goal has been seen, or the goal that is asked for could never count.
        StartCoroutine(BallBack());
    }
}

// A goal the tutorial asked for is a goal: the banner of any match's goal and the score, told
// in the instruction panel (the tutorial has no scoreboard: a clock standing at 00 : 00
// would read as time up).
void TutorialManger::CelebrateGoal() {
    if (HudButtonListener* hud = Hud()) {
        hud->ShowGoalSplash(true);
    }
    if (CoachingHud* c = Coaching()) {
        // At one goal to none this reads "GOAL!  1 - 0". The text stays up for the 2 s wait that
        // follows: CompleteTask() then hides it after the shoot step, or EndRoutine() replaces it
        // with the closing text.
        const GameLogic* logic = GameLogic::instance();
        c->ShowInstruction(
            logic != nullptr ? engine::Str("GOAL!  ", logic->playerGoals, " - ", logic->enemyGoals)
                             : std::string("GOAL!"));
    }
}

engine::Routine TutorialManger::BallBack() {
    co_await engine::WaitForSeconds(kBallBackDelay);
    // Checked after the wait because the ending can begin during it, and from then on the ball is
    // left alone.
    if (ending_) {
        co_return;
    }
    if (GameLogic* logic = GameLogic::instance()) {
        logic->ReturnBallToPlay();
    }
}

void TutorialManger::OnSlideComplete() {
    if (state() != Step::Slide || triggered_ == Step::Slide || ending_) {
        return;
    }
    triggered_ = Step::Slide;
    // The two routines run side by side: this one hides the slide label and moves the step to
    // HitEnemy, while EndRoutine() counts its own seconds from the tackle.
    StartCoroutine(CompleteTask(0));
    StartCoroutine(EndRoutine());
}

void TutorialManger::OnPowerCardUsed() {
    if (CoachingHud* c = Coaching()) {
        engine::SetActive(c->cardThumb0, false);
    }
    // The routine gets the number by value, so a card used during another card's wait keeps its
    // own lesson: uses at 0 s and 1 s run cases 1 and 2 at 2 s and 3 s.
    ++powerCount;
    StartCoroutine(PowerCardStep(powerCount));
}

// ---------------------------------------------------------------- steps

engine::Routine TutorialManger::CompleteTask(float delay) {
    // This counts waits, not steps; Update() starts no completion of its own while it is above
    // zero.
    ++completionsPending_;
    co_await engine::WaitForSeconds(delay);
    --completionsPending_;
    CoachingHud* c = Coaching();
    // The step is read after the wait, so what gets completed is the step current now, not the one
    // in which the wait began. That is why the callers take care to start one wait per step.
    switch (state()) {
        case Step::Movement:
            if (c != nullptr) {
                engine::SetActive(c->leftThumb, false);
                CoachingHud::HideLabel(c->leftThumbTxt);
            }
            engine::SetActive(disc, true);  // where it was put at the kick-off
            if (c != nullptr) {
                c->PointArrowAt(disc.Get(), 0.9f);  // the ball's marker
                c->ShowInstruction(kPickBallText);
            }
            SetState(Step::PickBall);
            break;
        case Step::PickBall:
            StartCoroutine(ShootStep());
            SetState(Step::Shoot);
            break;
        case Step::Shoot:
            // The step changes at once, but the slide button appears only 1.5 s later and can be
            // pressed 3 s after that, in SlideStep().
            SetState(Step::Slide);
            if (c != nullptr) {
                c->HideInstruction();  // the goal's score has been seen
            }
            engine::SetActive(disc, false);
            engine::SetActive(gkEnemy, false);
            // Out of the net while nobody sees it: a later goal (the cards' way) counts.
            if (GameLogic* logic = GameLogic::instance()) {
                logic->ReturnBallToPlay();
            }
            StartCoroutine(SlideStep());
            break;
        case Step::Slide:
            SetState(Step::HitEnemy);
            if (c != nullptr) {
                CoachingHud::HideLabel(c->slideThumbTxt);
            }
            break;
        // Idle, HitEnemy, SnatchCard and Completed are not left through here, so a wait that ends
        // in one of them changes nothing.
        default:
            break;
    }
}

// Shows the shoot button locked for 3 s, with control off and the gauge and filler beside the
// hint, so that the lesson is seen before a shot can be made. Then it unlocks the button and
// points at the goal. The thumb and its label stay until UponGoal() hides them.
engine::Routine TutorialManger::ShootStep() {
    HudButtonListener* hud = Hud();
    CoachingHud* c = Coaching();
    if (hud != nullptr) {
        hud->SetShootBtn(true);
        hud->SetShootBtnInteract(false);
    }
    if (c != nullptr) {
        engine::SetActive(c->shootThumb, true);
        CoachingHud::ShowLabel(c->rightThumbTxt, ShootText());
        c->SetFiller(c->shootFiller, true);
        c->ShowGauge(c->powerSlider, player.Get());
    }
    engine::SetActive(gkEnemy, true);
    KeeperCanBlock(false);
    SetControl(false);
    co_await engine::WaitForSeconds(3);
    SetControl(true);
    c = Coaching();
    if (c != nullptr) {
        c->HideGauge(c->powerSlider);
        c->SetFiller(c->shootFiller, false);
        // Where the shot goes: the opponent's goal, its keeper standing aside for this one.
        c->PointArrowAt(gkEnemy.Get());
        c->ShowInstruction(kScoreText);
    }
    if ((hud = Hud()) != nullptr) {
        hud->SetShootBtnInteract(true);
    }
}

// Runs in two stages: 1.5 s with joystick, ball and control off, then 3 s with the slide button
// shown but locked while its gauge is up. The button can be pressed after 4.5 s in all, and the
// tackle then completes the step through OnSlideComplete().
engine::Routine TutorialManger::SlideStep() {
    SetJS(false);
    engine::SetActive(disc, false);
    SetControl(false);
    co_await engine::WaitForSeconds(1.5);
    HudButtonListener* hud = Hud();
    CoachingHud* c = Coaching();
    if (hud != nullptr) {
        hud->SetShootBtn(false);
        hud->SetSlideBtn(true);
        hud->SetSlideBtnInteract(false);
    }
    if (c != nullptr) {
        engine::SetActive(c->slideThumb, true);
        CoachingHud::ShowLabel(c->slideThumbTxt, SlideText());
        c->ShowGauge(c->hitSlider, player.Get());
        c->SetFiller(c->slideFiller, true);
    }
    ShowJoystickInert();
    co_await engine::WaitForSeconds(3);
    SetControl(true);
    if ((c = Coaching()) != nullptr) {
        c->HideGauge(c->hitSlider);
        c->SetFiller(c->slideFiller, false);
        // Only the thumb goes here; the label stays until CompleteTask() hides it after the
        // tackle.
        engine::SetActive(c->slideThumb, false);
    }
    if ((hud = Hud()) != nullptr) {
        hud->SetSlideBtnInteract(true);
    }
    SetJS(true);
}

// From the slide tackle to the loading screen: 2 + 3 + 3 s of game time.
engine::Routine TutorialManger::EndRoutine() {
    // A tackle and a goal can both ask for the ending. The flag is set before the first wait, so a
    // later caller leaves at once and the result is shown once.
    if (ending_) {
        co_return;
    }
    ending_ = true;
    engine::SetActive(skipBtn, false);  // nothing left to skip
    co_await engine::WaitForSeconds(2);
    if (HudButtonListener* hud = Hud()) {
        engine::SetActive(hud->cardHolder, false);
    }
    if (CoachingHud* c = Coaching()) {
        c->ShowInstruction(kCompletedText);
    }
    co_await engine::WaitForSeconds(3);
    SetControl(false);
    if (HudButtonListener* hud = Hud()) {
        hud->HideUI(false);  // as at any result: controls that do nothing now go
        hud->ShowWinLoseSplash(true);
    }
    MatchEvents::CueNow(MatchCue::CrowdCheering);
    if (CoachingHud* c = Coaching()) {
        c->HideInstruction();
    }
    if (PlayerController* controller = Controller()) {
        controller->PlayerWinStatus(true);
    }
    // A goal scored from here on does not start the ending again: with ending_ set, UponGoal()
    // turns to BallBack(), which also gives up when it sees the flag.
    SetState(Step::Completed);
    co_await engine::WaitForSeconds(3);
    ShowSummary();
}

// Does at once what EndRoutine() spreads over 8 s. Both end in ShowSummary(), so skipping earns
// the same reward as playing through.
void TutorialManger::OnClick_CompleteTutotial() {
    if (finished_) {
        return;
    }
    // The flag keeps later goals and tackles from starting an ending. Stopping the routines is
    // needed as well, since a wait left running could still change the step or turn controls back
    // on behind the summary.
    ending_ = true;
    StopAllCoroutines();
    if (HudButtonListener* hud = Hud()) {
        hud->HideUI(false);
        hud->ShowWinLoseSplash(true);
    }
    if (CoachingHud* c = Coaching()) {
        c->HideAll();
    }
    if (PlayerController* controller = Controller()) {
        controller->PlayerWinStatus(true);
    }
    SetState(Step::Completed);
    ShowSummary();
}

// The end is a result like any match's: what the tutorial taught, its reward, and a button
// to go on, rather than a cut to the menus. The tutorial counts as played from here.
void TutorialManger::ShowSummary() {
    // A panel that exists means the reward has been settled, so a second call neither writes nor
    // builds anything.
    if (endPanel) {
        return;
    }
    engine::SetActive(skipBtn, false);
    // Read before the write below sets the flag. Read afterwards, it would be false even on the
    // first run and the coins would never be given.
    const bool firstTime = !GameConstants::GetPlayedTutorial();
    GameConstants::WriteTogether([firstTime] {
        GameConstants::TutorialCompleted(1);
        if (firstTime) {
            GameConstants::AddCoinsInTotal(kRewardCoins);
        }
    });
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_Continue", this, &TutorialManger::OnClick_Continue);
    endPanel = ScreenLayout::Load(kEndLayout).Build(handlers);
    GameObject* panel = endPanel.Get();
    if (panel == nullptr) {
        Finish();  // the builder said why; the way on must not depend on the picture
        return;
    }
    panel->transform().SetParent(&transform(), false);
    const bool keys = Session().keysAndPad;
    const char* const skills[] = {
        keys ? "MOVE: ARROWS, WASD OR THE STICK" : "MOVE WITH THE JOYSTICK",
        "TAKE THE BALL: RUN ONTO IT",
        keys ? "SHOOT: HOLD J OR SPACE (PAD A), LET GO" : "SHOOT: HOLD SHOOT, LET GO",
        keys ? "SLIDE TACKLE: K OR L (PAD B)" : "SLIDE TACKLE: HOLD SLIDE"};
    // The bound matches the four entries of skills, which go to Skill0 to Skill3 in the layout. A
    // fifth entry needs a higher bound and a Skill4; a line the layout lacks is passed over.
    for (int i = 0; i < 4; ++i) {
        if (engine::Text* line =
                ScreenLayout::Find<engine::Text>(endPanel, "Panel/Skills/Skill" + std::to_string(i))
                    .Get()) {
            line->text = skills[i];
        }
    }
    if (engine::Text* coins =
            ScreenLayout::Find<engine::Text>(endPanel, "Panel/Reward/Coins").Get()) {
        coins->text = firstTime ? engine::Str("+", kRewardCoins, " COINS") : "NO COINS THIS TIME";
    }
    // The coins are read after the reward has been added, so the reward counts toward the stake of
    // 200. The note shows at 200 coins but not at 199, and not on a replay.
    engine::SetActive(ScreenLayout::Find(endPanel, "Panel/Note"),
                      firstTime && VersusRules::CanStake(GameConstants::GetCoins()));
    engine::Log::Debug("tutorial: summary");
}

void TutorialManger::OnClick_Continue() {
    Finish();
}

void TutorialManger::Finish() {
    // Reached from the continue button and from a panel that could not be built. Only the first
    // call goes on, so the menu is requested once.
    if (finished_) {
        return;
    }
    finished_ = true;
    engine::SetActive(skipBtn, false);
    GameSession& session = Session();
    // Set ahead of the menu request, so it is in place for whatever the request opens.
    session.fromTutorial = true;
    GameConstants::TutorialCompleted(1);
    session.RequestMenu(MenuState::LoadingMenu);
}

// Each card used brings the next lesson. The first use switches holder 0 off and spawns the AI
// freeze card, the second does so with holder 1 and the keeper's freeze card, and the third
// switches all three holders on and asks for a goal. Further uses change nothing here.
engine::Routine TutorialManger::PowerCardStep(int count) {
    co_await engine::WaitForSeconds(2);
    auto* cards = engine::Engine::Current().FindObjectOfType<PowerCardManager>();
    CoachingHud* c = Coaching();
    switch (count) {
        case 1:
            if (cards != nullptr) {
                cards->SetCardAtHolder(0, false);
                cards->SpawnFreezeAICard();
            }
            if (c != nullptr) {
                c->ShowInstruction("USE FREEZE CARD TO FREEZE ENEMY");
            }
            break;
        case 2:
            if (cards != nullptr) {
                cards->SetCardAtHolder(1, false);
                cards->SpawnFreezeGKCard();
            }
            if (c != nullptr) {
                c->ShowInstruction("USE GK FREEZE CARD TO FREEZE GK");
            }
            break;
        case 3:
            if (cards != nullptr) {
                for (int i = 0; i < 3; ++i) {
                    cards->SetCardAtHolder(i, true);
                }
            }
            if (c != nullptr) {
                c->ShowInstruction("POWER CARD TAKE TIME TO REFILL");
            }
            co_await engine::WaitForSeconds(3);
            if ((c = Coaching()) != nullptr) {
                c->ShowInstruction("PLAY AND SCORE A GOAL");
            }
            // Completed while ending_ is still false is what makes UponGoal() take the user's next
            // goal as the finish. It also means that a completion still waiting finds no step to
            // move on.
            SetState(Step::Completed);
            // A goal to play for: the ball back on the pitch if the slide step had taken it.
            if (disc && !disc->activeSelf()) {
                engine::SetActive(disc, true);
                if (GameLogic* logic = GameLogic::instance()) {
                    logic->ReturnBallToPlay();
                }
            }
            SetJS(true);
            if (HudButtonListener* hud = Hud()) {
                hud->SetShootBtn(true);
                hud->SetSlideBtn(true);
            }
            SetControl(true);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- helpers

void TutorialManger::SetJS(bool on) {
    // The pause button comes on for false as well as for true, so taking the joystick away does
    // not take the pause with it.
    if (HudButtonListener* hud = Hud()) {
        hud->SetSetJS(on);
        hud->SetMyJoy(on);
        engine::SetActive(hud->pauseBtn, true);
    }
}

// Puts the joystick in view for the slide hint without letting it steer: its component is off, and
// jsFixed, if there is one, takes no pointer hits. SlideStep() calls SetJS(true) 3 s later.
void TutorialManger::ShowJoystickInert() {
    if (HudButtonListener* hud = Hud()) {
        hud->SetSetJS(true);
        hud->SetMyJoy(true);
        if (engine::Joystick* stick = hud->Joystick()) {
            stick->SetEnabled(false);
        }
        if (hud->jsFixed) {
            hud->jsFixed->raycastTarget = false;
        }
    }
}

// The keeper stands in the goal for the first shot but cannot stop it.
void TutorialManger::KeeperCanBlock(bool canBlock) {
    GameObject* keeper = gkEnemy.Get();
    if (keeper == nullptr) {
        return;
    }
    if (auto* collider = keeper->GetComponent<engine::Collider>()) {
        collider->SetEnabled(canBlock);
    }
    if (auto* gk = keeper->GetComponent<GoalKeeper>()) {
        gk->canClear = canBlock;  // nor does its clearance send the shot away
    }
    // The first child may carry a collider of its own. It has to follow the same switch, or the
    // shot could still strike it while the keeper stands aside.
    if (engine::Transform* first = keeper->transform().GetChild(0)) {
        if (auto* collider = first->gameObject().GetComponent<engine::Collider>()) {
            collider->SetEnabled(canBlock);
        }
    }
}

// Without a player, or a PlayerController on it, this does nothing, and the steps still run on
// their own timing.
void TutorialManger::SetControl(bool on) {
    if (PlayerController* controller = Controller()) {
        controller->ResetPlayer(on);
    }
}

void TutorialManger::BuildSkipButton() {
    HudButtonListener* hud = Hud();
    CoachingHud* c = Coaching();
    // The button is built once and hangs on the coaching HUD, so without that HUD the tutorial
    // runs with no way to skip.
    if (hud == nullptr || c == nullptr || skipBtn) {
        return;
    }
    GameObject& button = ui_build::Node("SkipTutorial", c->gameObject());
    engine::RectTransform::Of(button).SetFixed(engine::Anchor::TopLeft, {300, 84}, {28, 28});
    auto& image = button.AddComponent<engine::Image>();
    image.sprite =
        ui_build::Sprite("SkipTutorial", "pill", {{0.05f, 0.08f, 0.16f, 0.8f}, {1, 1, 1, 0.6f}});
    button.AddComponent<engine::Button>().onClick.Add(this,
                                                      &TutorialManger::OnClick_CompleteTutotial);
    GameObject& label = ui_build::Node("Label", button);
    engine::RectTransform::Of(label).FillParent();
    auto& text = label.AddComponent<engine::Text>();
    text.text = "SKIP TUTORIAL";
    text.fontSize = 32;
    text.bold = true;
    text.alignment = engine::Text::Alignment::MiddleCenter;
    // The label covers the whole button, so it must leave pointer hits to the button under it.
    text.raycastTarget = false;
    skipBtn = button;
}
