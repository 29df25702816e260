/*
 * Turns the state of a two-player match into one ControlSeat's stick, held buttons and card press,
 * frame by frame. Update handles the result panel and name, runs down the timers, lets PressCard
 * act, then steers by who owns the disc: this seat, the other one or nobody. Movement goes through
 * Steer, and button presses through Hold, which keeps one button down at a time until Update sees
 * its time run out. The skill's settings_ give the delays, aim error and distances.
 */
#include "app/SeatBot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/match/ControlSeat.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/SeatCards.h"
#include "game/match/SeatHud.h"

using engine::Vec3;

namespace {

// Counted from the press, so the time the slide button is held is part of it.
constexpr float kSlideCooldown = 1.2f;
constexpr float kResultLook = 2.0f;  // real seconds on the result before pressing on
constexpr float kGoalX = 9.0f;

}  // namespace

// settings_ is a copy looked up from the skill, so the two must change together.
void SeatBot::SetSkill(AutoplayBot::Skill skill) {
    skill_ = skill;
    settings_ = AutoplayBot::SettingsFor(skill);
}

// Null when the footballer is gone or carries no ControlSeat. Update looks it up afresh instead of
// keeping a pointer between frames.
ControlSeat* SeatBot::FindSeat(GameLogic& logic) const {
    engine::GameObject* footballer = seatNumber == 1 ? logic.player.Get() : logic.enemy.Get();
    return footballer != nullptr ? footballer->GetComponent<ControlSeat>() : nullptr;
}

void SeatBot::Steer(ControlSeat& seat, Vec3 worldDirection, float dt) {
    // A person's thumb moves now and then, not every frame.
    steerAge_ += dt;
    // Returning early leaves horizontal and vertical as last written, so the stick stays put.
    // steerAge_ starts at 1e9, which lets the very first call through.
    if (settings_.steer > 0 && steerAge_ < settings_.steer) {
        return;
    }
    steerAge_ = 0;
    Vec3 flat = engine::Flat(worldDirection);
    // The error is drawn only when the stick moves, so a wrong heading lasts until the next move.
    // With aim at 10 the turn lies between -10 and 10.
    if (settings_.aim > 0 && flat.SqrLength() > 1e-6f) {
        flat = engine::Quat::AngleAxis(engine::Random::Float(-settings_.aim, settings_.aim),
                                       Vec3::Up()) *
               flat;
    }
    // World x becomes horizontal and world z vertical. A direction no longer than 0.001 centres
    // the stick, as normalizing it would give a meaningless heading.
    const Vec3 dir = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3{};
    seat.horizontal = dir.x;
    seat.vertical = dir.z;
}

// A press asked for while a button is down is dropped and not counted. counter is the caller's own
// tally, shots_ or slides_.
void SeatBot::Hold(ControlSeat& seat, Held button, float seconds, int& counter) {
    if (held_ != Held::None) {
        return;
    }
    (button == Held::Shoot ? seat.shootHeld : seat.slideHeld) = true;
    held_ = button;
    holdLeft_ = seconds;
    ++counter;
}

// Leaves charging_ alone, so callers that end a shot clear it themselves.
void SeatBot::LetGo(ControlSeat& seat) {
    seat.shootHeld = false;
    seat.slideHeld = false;
    held_ = Held::None;
}

// True once the chance has lasted unbroken for settings_.late seconds. With late 0.25 and dt
// 0.125, the second frame in a row takes it; one frame without the chance starts again from 0.
// Both callers make a free button part of the chance, so a press ends it.
bool SeatBot::ChanceTaken(bool chance, float dt) {
    chanceSeen_ = chance ? chanceSeen_ + dt : 0;
    return chance && chanceSeen_ >= settings_.late;
}

void SeatBot::PressCard(const GameLogic& logic, ControlSeat& seat, float dt) {
    // A person waits for a card to be of use: not while a power runs on either side.
    if (logic.noPowerUse() || logic.playerIsUnderPower || logic.enemyIsUnderPower) {
        cardSeen_ = 0;
        return;
    }
    const auto* cards = seat.gameObject().GetComponent<SeatCards>();
    int ready = -1;
    // The lowest ready index wins. Without a SeatCards the loop does not run and ready stays -1.
    for (int i = 0; cards != nullptr && i < ControlSeat::kCards; ++i) {
        if (cards->Ready(i)) {
            ready = i;
            break;
        }
    }
    // The wait is for some card being ready, not for a particular one: it runs on if another card
    // takes over as the first ready.
    cardSeen_ = ready >= 0 ? cardSeen_ + dt : 0;
    if (ready >= 0 && cardSeen_ >= settings_.card) {
        seat.cardPressed = ready;
        cardSeen_ = 0;
        ++cards_;
    }
}

// The result panel's button, pressed as a person would after reading who won. Only the first
// seat's bot presses it: one press is all the panel wants.
void SeatBot::ContinueAfterResult() {
    SeatHud* hud = SeatHud::instance();
    // Starting from 0 while the panel is hidden gives the next result its full look.
    if (seatNumber != 1 || hud == nullptr || !hud->resultShown()) {
        resultSeen_ = 0;
        return;
    }
    resultSeen_ += engine::Time::unscaledDeltaTime();
    if (resultSeen_ < kResultLook) {
        return;
    }
    // Cleared before the tap, so a panel that stays up is pressed again after another 2 seconds,
    // not on every frame.
    resultSeen_ = 0;
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    engine::GameObject* menu = hud->menuBtn.Get();
    if (ui != nullptr && menu != nullptr && menu->activeInHierarchy()) {
        if (auto* button = menu->GetComponent<engine::Button>()) {
            ui->Tap(*button, engine::UISystem::kBotPointer + 3);
        }
    }
}

void SeatBot::Update() {
    ContinueAfterResult();
    if (SeatHud* hud = SeatHud::instance()) {
        std::string skill = AutoplayBot::SkillName(skill_);
        // toupper needs a value in unsigned char's range; a negative char would be undefined
        // behaviour.
        std::transform(skill.begin(), skill.end(), skill.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        hud->SetDeviceName(seatNumber, "BOT (" + skill + ")");
    }
    GameLogic* logic = GameLogic::instance();
    ControlSeat* seat = logic != nullptr ? FindSeat(*logic) : nullptr;
    if (seat == nullptr) {
        return;
    }
    if (logic->phase() == GameLogic::Phase::Over && !reported_) {
        reported_ = true;
        engine::Log::Debug(engine::Str("seat bot ", seatNumber, " ", AutoplayBot::SkillName(skill_),
                                       ": ", shots_, " shots, ", slides_, " slides, ", cards_,
                                       " cards"));
    }
    // Intent stays in the seat until overwritten, so the buttons are released and the stick
    // centred whenever play stops or one of the three objects is gone.
    if (!logic->isPlayingGame() || !logic->disc || !logic->player || !logic->enemy) {
        LetGo(*seat);
        seat->horizontal = 0;
        seat->vertical = 0;
        charging_ = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    slideWait_ = std::max(0.0f, slideWait_ - dt);
    reactionLeft_ -= dt;
    // Runs before the decisions below, so a button whose time ends in this frame counts as free
    // for them.
    if (held_ != Held::None) {
        holdLeft_ -= dt;
        if (holdLeft_ <= 0) {
            LetGo(*seat);
            charging_ = false;
        }
    }
    PressCard(*logic, *seat, dt);

    // Seat 1 attacks the goal at +x, seat 2 the one at -x.
    const float attack = seatNumber == 1 ? 1.0f : -1.0f;
    engine::GameObject& meObject = seatNumber == 1 ? *logic->player : *logic->enemy;
    engine::GameObject& themObject = seatNumber == 1 ? *logic->enemy : *logic->player;
    const Vec3 me = meObject.transform().position();
    const Vec3 them = themObject.transform().position();
    const Vec3 ball = logic->disc->transform().position();
    const auto* disc = logic->disc->GetComponent<Disc>();
    const Disc::MyOwner mine = seatNumber == 1 ? Disc::MyOwner::PLAYER : Disc::MyOwner::ENEMY;
    const Disc::MyOwner owner = disc != nullptr ? disc->myOwner : Disc::MyOwner::Null;
    const Vec3 goal{attack * kGoalX, 0, 0};
    const Vec3 ownGoal{-attack * kGoalX, 0, 0};

    if (owner == mine) {
        const Vec3 toGoal = engine::Flat(goal - me);
        // Once a shot is charging, charging_ keeps the bot in this branch even if it is pushed
        // back out of range.
        if (toGoal.Length() < settings_.range || charging_) {
            if (ChanceTaken(held_ == Held::None, dt)) {
                charging_ = true;
                Hold(*seat, Held::Shoot,
                     engine::Random::Float(settings_.chargeMin, settings_.chargeMax), shots_);
            }
            Steer(*seat, toGoal, dt);
            return;
        }
        Vec3 dir = toGoal.Normalized();
        const Vec3 toThem = engine::Flat(them - me);
        // A dot product above 0.5 means the opponent is within 60 degrees of the way to goal.
        if (settings_.dodge && toThem.Length() < 2.5f &&
            engine::Dot(toThem.Normalized(), dir) > 0.5f) {
            const Vec3 side = engine::Cross(Vec3::Up(), dir);
            // side is at right angles to dir, and the sign picks the side away from the opponent.
            // Adding 0.9 of it turns the run by about 42 degrees.
            dir = (dir + side * (engine::Dot(side, toThem) > 0 ? -0.9f : 0.9f)).Normalized();
        }
        Steer(*seat, dir, dt);
        return;
    }
    if (charging_ && held_ == Held::Shoot) {
        Steer(*seat, goal - me, dt);  // the shot is on its way out of the foot
        return;
    }
    if (owner != Disc::MyOwner::Null) {
        // Get goal-side first, then step in; the view of the carrier is a person's, refreshed
        // only every reaction time.
        if (reactionLeft_ <= 0) {
            seenThem_ = them;
            reactionLeft_ = settings_.reaction;
        }
        const Vec3 toThem = engine::Flat(seenThem_ - me);
        // True when the bot is between the carrier and its own goal by more than 0.3. For seat 1
        // at x 2 and a carrier at x 3, 1 * (3 - 2) = 1 passes; for seat 2 the same places give -1.
        const bool goalSide = attack * (seenThem_.x - me.x) > 0.3f;
        if (ChanceTaken(
                goalSide && toThem.Length() < 1.3f && slideWait_ <= 0 && held_ == Held::None, dt)) {
            Hold(*seat, Held::Slide, settings_.slide, slides_);
            slideWait_ = kSlideCooldown;
        }
        // A point 1.2 from the carrier towards the bot's own goal: for seat 1 and a carrier at x
        // 3, z 0, it is x 1.8.
        const Vec3 cover = seenThem_ + engine::Flat(ownGoal - seenThem_).Normalized() * 1.2f;
        Steer(*seat, goalSide ? toThem : cover - me, dt);
        return;
    }
    // A free ball: run at a point just behind it, seen from the goal, so the take faces goal.
    chanceSeen_ = 0;
    // Points from the attacked goal to the ball. For seat 1 and a ball at x 2, z 0 it is -x, which
    // puts approach at x 1.6.
    const Vec3 fromGoal = engine::Flat(ball - goal).Normalized();
    const Vec3 approach = ball + fromGoal * 0.4f;
    // Within 0.9 the ball itself is the target, or the run would end 0.4 short of it.
    const Vec3 target =
        !settings_.behind || engine::Flat(ball - me).Length() < 0.9f ? ball : approach;
    Steer(*seat, target - me, dt);
}
