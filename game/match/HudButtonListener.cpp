/*
 * Links the match's events to the on-screen controls in both directions. Button handlers relay
 * presses and releases as events, while goal, possession, kick-off and result events come back to
 * show, hide or enable widgets. Clock and score work differently: LateUpdate polls the driver each
 * frame and, for the most part, touches a label only where it differs from what is shown. The same
 * LateUpdate runs the layout, which is recomputed when the screen size changes. Awake registers
 * the HUD with the session and as the match's user input; subscriptions last from OnEnable to
 * OnDisable.
 */
#include "game/match/HudButtonListener.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/match/GameLogic.h"
#include "game/match/MatchEvents.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

using engine::Colour;
using engine::Log;
// The clock's colour when it is neither in warning, frozen nor final.
constexpr Colour kWhite{1, 1, 1, 1};

namespace {

// Both parts are rounded down, so a started second is not shown as a full one: 125.7 s gives 2
// minutes and 5 seconds, "02:05". LateUpdate clamps negative time to 0 before calling, which keeps
// a minus sign out of the text.
std::string ClockText(float secondsLeft) {
    const float m = std::floor(secondsLeft / 60.0f);
    const float s = std::floor(std::fmod(secondsLeft, 60.0f));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(m), static_cast<int>(s));
    return text;
}

// The clock sits on a dark panel: each of its looks stays light enough to read there.
constexpr Colour kRed{1, 0.3f, 0.25f, 1};
constexpr Colour kBlue{0.45f, 0.8f, 1, 1};        // ice: a frozen clock
constexpr Colour kDimmed{0.7f, 0.72f, 0.76f, 1};  // dimmed: the match is decided

}  // namespace

// Null without a session, so callers have to check the result.
HudButtonListener* HudButtonListener::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<HudButtonListener>() : nullptr;
}

// Publishing to the session is what lets instance() find this HUD. The events object receives it
// as a UserInput, so the match can read the stick and button states without depending on the
// widgets.
void HudButtonListener::Awake() {
    GameSession::Current().Publish(*this);
    if (MatchEvents* events = MatchEvents::Of()) {
        events->SetUserInput(*this);
    }
}

void HudButtonListener::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Add(this, &HudButtonListener::HideUI);
        events->playerGotBall.Add(this, &HudButtonListener::SwitchToShootUI);
        events->enemyGotBall.Add(this, &HudButtonListener::SwitchToSlideUI);
        // A loose ball is treated like one the opponent holds: slide is offered, shoot is not.
        events->owenerIsNull.Add(this, &HudButtonListener::SwitchToSlideUI);
        events->kickedOff.Add(this, &HudButtonListener::OnKickOff);
        events->goalReaction.Add(this, &HudButtonListener::OnGoalReaction);
        events->playerWon.Add(this, &HudButtonListener::OnResult);
        events->powerUpUsed.Add(this, &HudButtonListener::PowerUpDone);
    }
    if (timePassedText) {
        timePassedText->text = "00 : 00";
    }
}

// Mirrors OnEnable pair by pair. A handler added there needs its Remove here, or it would stay
// subscribed while the HUD is disabled and be added a second time on the next enable.
void HudButtonListener::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Remove(this, &HudButtonListener::HideUI);
        events->playerGotBall.Remove(this, &HudButtonListener::SwitchToShootUI);
        events->enemyGotBall.Remove(this, &HudButtonListener::SwitchToSlideUI);
        events->owenerIsNull.Remove(this, &HudButtonListener::SwitchToSlideUI);
        events->kickedOff.Remove(this, &HudButtonListener::OnKickOff);
        events->goalReaction.Remove(this, &HudButtonListener::OnGoalReaction);
        events->playerWon.Remove(this, &HudButtonListener::OnResult);
        events->powerUpUsed.Remove(this, &HudButtonListener::PowerUpDone);
    }
}

void HudButtonListener::OnKickOff() {
    engine::SetActive(pauseBtn, true);
    TurnOnUI();
}

// The scorer's side celebrates; a goal against the user is told, not cheered. Two people on
// one screen are scorer and conceder at once: the neutral banner for both.
void HudButtonListener::OnGoalReaction(bool isPlayerGoal) {
    ShowGoalSplash(isPlayerGoal || GameSession::Current().twoPlayer);
}

// A draw (a match ended early at level score) is a loss without the splash.
void HudButtonListener::OnResult(bool win) {
    HideUI(false);
    const GameLogic* logic = GameLogic::instance();
    if (logic != nullptr && logic->playerGoals != logic->enemyGoals) {
        ShowWinLoseSplash(win);
    }
}

// ---------------------------------------------------------------- button relays

namespace {

// Takes a pointer to the event member, so each relay just names its event and the check for a
// missing MatchEvents stays in one place. Without one the press is dropped.
void RaiseOn(engine::Event<> MatchEvents::*event) {
    if (MatchEvents* events = MatchEvents::Of()) {
        (events->*event).Raise();
    }
}

}  // namespace

// Presses are ignored during a pause but releases are not: a button held when the pause began must
// still be able to report its release, or the charge would never end.
void HudButtonListener::ShootButtonDownEvent() {
    if (!paused_) {
        RaiseOn(&MatchEvents::shootButtonDown);
    }
}
void HudButtonListener::ShootButtonUpEvent() {
    RaiseOn(&MatchEvents::shootButtonUp);
}
void HudButtonListener::SlideButtonDownEvent() {
    if (!paused_) {
        RaiseOn(&MatchEvents::slideBtnDown);
    }
}

// ---------------------------------------------------------------- pause

void HudButtonListener::OnClick_PauseBtn() {
    // Where the menus run, the pause is their screen; a match on its own pauses here.
    if (const GameSession* session = GameSession::Find();
        session != nullptr && session->pauseScreen) {
        // The menus' pause screen replaces the local toggle; the two are not combined.
        session->pauseScreen();
        return;
    }
    SetPaused(!paused_);
}

void HudButtonListener::SetPaused(bool paused) {
    // Repeating the current state must do nothing. A second pause would otherwise save the time
    // scale of 0 as the one to go back to, and resuming would leave the game standing still.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        timeScaleBeforePause_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    } else {
        // Goes back to the scale in force before the pause, not to 1, so slow motion running at
        // that moment carries on.
        engine::Time::SetTimeScale(timeScaleBeforePause_);
    }
}
void HudButtonListener::SlideButtonUpEvent() {
    RaiseOn(&MatchEvents::slideBtnUp);
}

// ---------------------------------------------------------------- layout

namespace {

// An unassigned widget is skipped, so a scene may leave out any control.
void Place(const engine::Ref<engine::GameObject>& object, const engine::Rect& r) {
    if (object) {
        engine::RectTransform::Of(*object).SetFixed(engine::Anchor::TopLeft, {r.width, r.height},
                                                    {r.x, r.y});
    }
}

// Without a running engine or UI system the reference size stands in, which keeps the layout
// computable; at 1920 x 1080 it comes out at scale 1.
engine::Vec2 ScreenSize() {
    const auto* ui = engine::Engine::HasCurrent()
                         ? engine::Engine::Current().GetSystem<engine::UISystem>()
                         : nullptr;
    return ui != nullptr
               ? ui->screenSize()
               : engine::Vec2{engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
}

}  // namespace

// Cheap enough to call every frame, since work is done only on a size change. At 1280 x 720, for
// example, the scale is 720 / 1080 = 0.667 and the canvas is again 1920 x 1080 units. The new
// layout is stored before ApplyLayout, which reads layout_.
const HudLayout& HudButtonListener::Layout() {
    const engine::Vec2 screen = ScreenSize();
    if (screen.x != laidOutFor_.x || screen.y != laidOutFor_.y) {
        laidOutFor_ = screen;
        layout_ = HudLayout::For(screen);
        ApplyLayout();
    }
    return layout_;
}

void HudButtonListener::ApplyLayout() {
    const HudLayout& l = layout_;
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) {
        // Matching the height of a reference as tall as the screen over the scale gives
        // exactly that scale, whatever the shape.
        canvas->referenceResolution = l.canvas;
        // 1 means match the height alone; any share of the width would bend the scale on other
        // shapes.
        canvas->matchWidthOrHeight = 1;
    }
    Place(scoreboard, l.scoreboard);
    Place(pauseBtn, l.pause);
    Place(cameraBtn, l.camera);
    // The joystick is held as an Image, so its game object is wrapped for Place; an empty
    // reference makes Place do nothing.
    Place(jsFixed ? engine::Ref<engine::GameObject>(jsFixed->gameObject())
                  : engine::Ref<engine::GameObject>{},
          l.joystick);
    Place(shootBtn, l.shoot);
    Place(slideBtn, l.slide);
    if (engine::GameObject* holder = cardHolder.Get()) {
        // The row keeps its template size and is scaled down as a whole where it must be.
        engine::RectTransform::Of(*holder).SetFixed(
            engine::Anchor::TopLeft, {l.cards.width / l.cardScale, l.cards.height / l.cardScale},
            {l.cards.x, l.cards.y});
        // Undoes the division above: a row 800 wide at scale 0.8 is sized 1000, then drawn at 800
        // again.
        holder->transform().SetLocalScale({l.cardScale, l.cardScale, 1});
    }
    int i = 0;
    // With the default size of 96 the buttons start 108 units apart, at offsets 0, 108 and 216.
    // The gap of 12 must agree with the one HudLayout::For uses for the width of powerUps, or the
    // row is no longer centred over the cards.
    for (const auto* button : {&freezeBtn, &freezeGKBtn, &powerSnatchBtn}) {
        Place(*button, {l.powerUps.x + static_cast<float>(i++) * (l.powerUpSize + 12), l.powerUps.y,
                        l.powerUpSize, l.powerUpSize});
    }
}

// The argument is there only to fit the goal event's signature. Scoreboard, clock and cards are
// left alone.
void HudButtonListener::HideUI(bool /*isPlayerGoal*/) {
    engine::SetActive(pauseBtn, false);
    SetMyJoy(false);
    SetShootBtn(false);
    SetSlideBtn(false);
}

// Controls are added step by step in the tutorial: SnatchCard gets only the pause button, Movement
// adds the joystick, Shoot adds the shoot button, and any other state has slide as well. Nothing
// is switched off here, so a control already showing stays on unless HideUI ran before.
void HudButtonListener::TurnOnUI() {
    using Step = TutorialState;
    engine::SetActive(pauseBtn, true);
    const Step step = GameSession::Current().tutorialState;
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
    engine::SetActive(gameplayCanvas, val);
}

// Possession changes which button can be pressed, not which is shown; this and SwitchToSlideUI set
// the two buttons to opposite states.
void HudButtonListener::SwitchToShootUI() {
    if (GameLogic* logic = GameLogic::instance()) {
        logic->SetPlayerBtnStatus();
    }
    SetShootBtnInteract(true);
    SetSlideBtnInteract(false);
}

void HudButtonListener::SwitchToSlideUI() {
    if (GameLogic* logic = GameLogic::instance()) {
        logic->SetPlayerBtnStatus();
    }
    SetSlideBtnInteract(true);
    SetShootBtnInteract(false);
}

// ---------------------------------------------------------------- clock and score

// The clock as the driver keeps it: running, stopped at zero, hidden in extra time; red in
// its last 10 s, ice blue while frozen, dimmed once the match is decided. After every Update, so it
// shows this frame's clock.
void HudButtonListener::LateUpdate() {
    Layout();
    // Announced once per HUD. It takes a drag with a non-zero axis, so merely touching the stick
    // does not count as moving.
    if (const engine::Joystick* stick = myJoyStick.Get();
        !jsMovedRaised_ && stick != nullptr && stick->isDragging() &&
        (stick->Horizontal() != 0 || stick->Vertical() != 0)) {
        jsMovedRaised_ = true;
        RaiseOn(&MatchEvents::jsMoved);
    }
    // Looked up again each frame until the driver exists, then kept.
    if (!logic_) {
        logic_ = GameLogic::instance();
    }
    const GameLogic* logic = logic_.Get();
    if (logic == nullptr) {
        return;
    }
    if (engine::Text* clock = timePassedText.Get()) {
        // A stopped clock with time left keeps its last text; only one that has run out is set to
        // zero.
        if (logic->calculateTime) {
            clock->text = ClockText(std::max(logic->timePassed, 0.0f));
        } else if (logic->timePassed <= 0) {
            clock->text = "00 : 00";
        }
        using Look = GameLogic::ClockLook;
        const Look look = logic->clockLook;
        // The colour is written only when the look changes, so between changes this code does not
        // overwrite it.
        if (static_cast<int>(look) != shownLook_) {
            shownLook_ = static_cast<int>(look);
            clock->color = look == Look::Warning  ? kRed
                           : look == Look::Frozen ? kBlue
                           : look == Look::Final  ? kDimmed
                                                  : kWhite;
            clockAnimating = look == Look::Warning || look == Look::Frozen;
        }
        // Equal values mean the label is in the wrong state, as it should be visible exactly when
        // there is no extra time. SetActive is thus called only on a switch.
        if (clock->gameObject().activeSelf() == logic->extraTime) {
            clock->gameObject().SetActive(!logic->extraTime);
        }
    }
    if (engine::Text* label = extraTimeText.Get();
        label != nullptr && label->gameObject().activeSelf() != logic->extraTime) {
        label->gameObject().SetActive(logic->extraTime);
    }
    // The shown goals start at 0 : 0, so the labels keep their scene text until the first goal.
    if (logic->playerGoals != shownGoals_[0] || logic->enemyGoals != shownGoals_[1]) {
        ShowScore(logic->playerGoals, logic->enemyGoals);
    }
}

void HudButtonListener::ShowScore(int playerGoals, int enemyGoals) {
    // Remembered even if a label is missing; otherwise LateUpdate would call this every frame.
    shownGoals_[0] = playerGoals;
    shownGoals_[1] = enemyGoals;
    if (playerGoalText) {
        playerGoalText->text = std::to_string(playerGoals);
    }
    if (enemyGoalText) {
        enemyGoalText->text = std::to_string(enemyGoals);
    }
}

void HudButtonListener::ShowWinSummaryMenu() {
    GameSession::Current().RequestMenu(MenuState::MatchEndMenu);
}

void HudButtonListener::ShowGoalSplash(bool scored) {
    // The ticking is silenced only if it was started, so it does not run on under the goal banner.
    if (GameLogic* logic = GameLogic::instance(); logic != nullptr && logic->clockTickStarted) {
        logic->events().Cue(MatchCue::ClockTickOff);
    }
    if (OnGoalSplash) {
        // Without a conceded picture the goal picture serves for both cases.
        OnGoalSplash->sprite = scored || !concededImage ? goalImage : concededImage;
        OnGoalSplash->gameObject().SetActive(true);
    }
    Invoke(&HudButtonListener::DisableSplash, 1.5f);
}

void HudButtonListener::DisableSplash() {
    if (OnGoalSplash) {
        OnGoalSplash->gameObject().SetActive(false);
    }
    if ((GameConstants::GetChallengesCompleted() || GameConstants::GetChallengeNo() == 8) &&
        MatchRules::Current().OffersRating()) {
        ShowRateUs();
    }
}

void HudButtonListener::ShowRateUs() {
    const GameLogic* logic = GameLogic::instance();
    if (logic != nullptr && logic->playerGoals == 3 && firstGoalFlag == 0) {
        // The rating prompt belongs to the ad framework; without it there is nothing to show.
        firstGoalFlag = 1;
    }
}

void HudButtonListener::ShowWinLoseSplash(bool playerWin) {
    if (OnGoalSplash) {
        OnGoalSplash->sprite = playerWin ? winImage : loseImage;
        OnGoalSplash->gameObject().SetActive(true);
    }
    // The result splash is taken down by a coroutine that waits in real time, so a stopped game
    // clock cannot keep it on screen.
    StartCoroutine(MatchEndAdCalling(playerWin));
}

engine::Routine HudButtonListener::MatchEndAdCalling(bool /*playerWon*/) {
    co_await engine::WaitForSecondsRealtime(1.5);
    if (OnGoalSplash) {
        OnGoalSplash->gameObject().SetActive(false);
    }
    // The end-of-knockout interstitial is shown by the ad framework when there is one.
}

engine::Routine HudButtonListener::PlayPlayerScoreAnim() {
    co_await engine::WaitForSeconds(5);
}

engine::Routine HudButtonListener::EnemyScoreAnim() {
    co_await engine::WaitForSeconds(5);
}

// ---------------------------------------------------------------- power features

void HudButtonListener::PowerUpDone() {
    // Hides all three, whichever power was used.
    engine::SetActive(freezeBtn, false);
    engine::SetActive(freezeGKBtn, false);
    engine::SetActive(powerSnatchBtn, false);
}

void HudButtonListener::GotFreezePlayerFeature() {
    engine::SetActive(freezeBtn, true);
}
void HudButtonListener::GotFreezeGKFeature() {
    engine::SetActive(freezeGKBtn, true);
}
void HudButtonListener::GotDashFeature() {
    engine::SetActive(powerSnatchBtn, true);
}

// Returns whether a chest was opened. One is due at level 1 and at the stored collection level,
// until the counter passes 8. With level 6 stored and the counter at 3, power 3 is shown, the
// counter becomes 4 and the next chest is due at level 11.
bool HudButtonListener::DoProvidePower() {
    const int level = GameConstants::GetLevel();
    if (level != 1 && level != GameConstants::GetPowerCollectionLevel()) {
        return false;
    }
    const int kinds = GameConstants::GetMaxPowerCollection();
    if (kinds > 8) {
        return false;
    }
    engine::SetActive(PowerCollectChest, true);
    // Without a profile the chest still opens and counts; its picture and name stay as they were.
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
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
    engine::SetActive(PowerCollectChest, false);
    // What follows the chest depends on the current match rules, which get this HUD to act on.
    MatchRules::Current().AfterPowerChest(*this);
}

// ---------------------------------------------------------------- diagnostics

void HudButtonListener::Test_UnlockAllPowers() {
    // 9 is one past the last value DoProvidePower accepts, so no further chest is offered after
    // this.
    GameConstants::SetMaxPowerCollection(9);
}
