#include "app/AutoplayBot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "game/match/CoachingHud.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"

using engine::Vec3;

namespace {

// Gives null for a missing or inactive object as well as for one without a Button, so callers need
// a single null test.
engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy() ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

bool AutoplayBot::ParseSkill(const std::string& text, Skill& out) {
    for (const Skill s : {Skill::Novice, Skill::Average, Skill::Expert}) {
        if (text == SkillName(s)) {
            out = s;
            return true;
        }
    }
    return false;
}

const char* AutoplayBot::SkillName(Skill skill) {
    switch (skill) {
        case Skill::Novice:
            return "novice";
        case Skill::Average:
            return "average";
        case Skill::Expert:
            return "expert";
    }
    return "expert";
}

// Expert is the frame-perfect bot; the others have a person's thumb: a novice looks up at the
// opponent every 1.6 s, moves the stick four times a second and points it up to 25 degrees
// off, presses a third of a second late, taps short, shoots from too far and runs straight at
// a free ball.
const AutoplayBot::SkillSettings& AutoplayBot::SettingsFor(Skill skill) {
    static constexpr SkillSettings kSettings[] = {
        {1.6f, 0.25f, 25, 0.35f, 0.06f, 0.35f, 0.1f, 9.5f, 3.0f, false, false},
        {1.4f, 0.15f, 15, 0.2f, 0.12f, 0.55f, 0.15f, 8.0f, 1.8f, true, false},
        {1.2f, 0, 0, 0, 0.25f, 0.7f, 0.2f, 6.5f, 1.0f, true, true},
    };
    return kSettings[static_cast<int>(skill)];
}

void AutoplayBot::SetSkill(Skill skill) {
    skill_ = skill;
    const SkillSettings& s = SettingsFor(skill);
    reactionTime = s.reaction;
    steerInterval = s.steer;
    aimError = s.aim;
    lateTap = s.late;
    chargeMin = s.chargeMin;
    chargeMax = s.chargeMax;
    slideHold = s.slide;
    shootRange = s.range;
    cardDelay = s.card;
    approachBehind = s.behind;
    dodge = s.dodge;
}

// A press outlives the frame that made it, and without Update nothing would end it, so it is let
// go here.
void AutoplayBot::OnDisable() {
    if (auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>()) {
        ReleaseAll(*ui);
    }
}

void AutoplayBot::ReleaseAll(engine::UISystem& ui) {
    if (engine::Button* b = held_.Get()) {
        ui.Release(*b);
    }
    held_.Reset();
    holdLeft_ = 0;
    if (joystickDown_) {
        ui.ReleasePointer(engine::UISystem::kBotPointer + 1);
        joystickDown_ = false;
    }
}

void AutoplayBot::Steer(engine::UISystem& ui, Vec3 worldDirection) {
    HudButtonListener* hud = hud_.Get();
    engine::Joystick* stick = hud != nullptr ? hud->myJoyStick.Get() : nullptr;
    if (stick == nullptr || !stick->isActiveAndEnabled()) {
        // Switched off (a goal, the result): a finger on it would do nothing, so lift it.
        if (joystickDown_) {
            ui.ReleasePointer(engine::UISystem::kBotPointer + 1);
            joystickDown_ = false;
        }
        return;
    }
    // A person's thumb moves now and then, not every frame.
    steerAge_ += engine::Time::deltaTime();
    if (steerInterval > 0 && joystickDown_ && steerAge_ < steerInterval) {
        return;
    }
    steerAge_ = 0;
    Vec3 flat = engine::Flat(worldDirection);
    if (aimError > 0 && flat.SqrLength() > 1e-6f) {
        flat =
            engine::Quat::AngleAxis(engine::Random::Float(-aimError, aimError), Vec3::Up()) * flat;
    }
    // The joystick's right is the pitch's +x and its up is +z, as the user sees them.
    const engine::Vec2 dir =
        flat.SqrLength() > 1e-6f ? engine::Vec2{flat.x, flat.z}.Normalized() : engine::Vec2{};
    // A thumb resting on the stick does not move it; only a change of direction is a drag.
    if (joystickDown_ && ui.IsPointerDown(engine::UISystem::kBotPointer + 1) &&
        engine::Dot(dir, lastDirection_) > 0.9994f && dir.SqrLength() > 0) {
        return;
    }
    joystickDown_ =
        ui.DragJoystick(*stick, dir, engine::UISystem::kBotPointer + 1) || joystickDown_;
    lastDirection_ = dir;
}

void AutoplayBot::HoldFor(engine::UISystem& ui, engine::Button& button, float seconds,
                          int& counter) {
    if (held_) {
        return;
    }
    if (ui.Press(button)) {
        held_ = button;
        holdLeft_ = seconds;
        ++counter;
    }
}

bool AutoplayBot::UsePowers(engine::UISystem& ui, const GameLogic& logic,
                            const HudButtonListener& hud, float dt) {
    if (logic.noPowerUse() || logic.playerIsUnderPower || logic.enemyIsUnderPower) {
        cardSeen_ = 0;
        return false;
    }
    if (!cardManager_) {
        cardManager_ = engine::Engine::Current().FindObjectOfType<PowerCardManager>();
    }
    engine::Button* target = nullptr;
    bool isCard = false;
    for (const auto* button : {&hud.freezeBtn, &hud.freezeGKBtn, &hud.powerSnatchBtn}) {
        if (const engine::GameObject* o = button->Get(); o != nullptr && o->activeInHierarchy()) {
            target = o->GetComponent<engine::Button>();
            break;
        }
    }
    if (target == nullptr) {
        if (const PowerCardManager* manager = cardManager_.Get()) {
            for (PowerCard* card : manager->Cards()) {
                if (card->isPowerOn && card->TotalAmount() > 0 &&
                    card->gameObject().activeInHierarchy()) {
                    target = card->myButton.Get();
                    isCard = true;
                    break;
                }
            }
        }
    }
    if (target == nullptr) {
        cardSeen_ = 0;
        return false;
    }
    cardSeen_ += dt;
    if (cardSeen_ < cardDelay) {
        return false;
    }
    cardSeen_ = 0;
    if (!ui.Tap(*target, engine::UISystem::kBotPointer + 2)) {
        return false;
    }
    ++(isCard ? cards_ : powerUps_);
    return true;
}

bool AutoplayBot::ChanceTaken(bool chance, float dt) {
    chanceSeen_ = chance ? chanceSeen_ + dt : 0;
    return chance && chanceSeen_ >= lateTap;
}

bool AutoplayBot::CollectChest(engine::UISystem& ui, const HudButtonListener& hud) {
    const engine::GameObject* chest = hud.PowerCollectChest.Get();
    if (chest == nullptr || !chest->activeInHierarchy()) {
        chestSeen_ = 0;
        return false;
    }
    // A look at the new power first, as a person would take.
    chestSeen_ += engine::Time::unscaledDeltaTime();
    if (chestSeen_ >= cardDelay) {
        if (engine::Transform* collect = chest->transform().Find("CollectBtn")) {
            if (auto* button = collect->gameObject().GetComponent<engine::Button>()) {
                ui.Tap(*button, engine::UISystem::kBotPointer + 2);
            }
        }
        // If the chest stays open after the tap, the wait begins again and the tap is repeated.
        chestSeen_ = 0;
    }
    return true;
}

void AutoplayBot::Update() {
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    if (!logic_) {
        logic_ = GameLogic::instance();
    }
    if (!hud_) {
        hud_ = HudButtonListener::instance();
    }
    GameLogic* logic = logic_.Get();
    HudButtonListener* hud = hud_.Get();
    if (ui != nullptr && hud != nullptr && CollectChest(*ui, *hud)) {
        return;
    }
    if (logic != nullptr && logic->phase() == GameLogic::Phase::Over && !reported_) {
        reported_ = true;
        engine::Log::Debug(engine::Str("autoplay bot ", SkillName(skill_), ": ", shots_, " shots, ",
                                       slides_, " slides, ", cards_, " cards"));
    }
    // The tutorial's slide lesson: no ball on the pitch, the slide button lit and its hint
    // saying so, so slide.
    const CoachingHud* coach = Coach();
    if (ui != nullptr && logic != nullptr && hud != nullptr && logic->disc &&
        !logic->disc->activeInHierarchy() && ButtonOf(hud->slideBtn) != nullptr &&
        coach != nullptr && CoachingHud::LabelShown(coach->slideThumbTxt)) {
        const float dt = engine::Time::deltaTime();
        slideWait_ = std::max(0.0f, slideWait_ - dt);
        if (held_) {
            holdLeft_ -= dt;
            if (holdLeft_ <= 0) {
                if (engine::Button* b = held_.Get()) {
                    ui->Release(*b);
                }
                held_.Reset();
            }
        }
        if (engine::Button* slide = ButtonOf(hud->slideBtn);
            !held_ && slideWait_ <= 0 && hud->SlideBtnInteract()) {
            HoldFor(*ui, *slide, slideHold + 0.2f, slides_);
            slideWait_ = slideCooldown;
        }
        return;
    }
    // The tutorial's movement lesson: no ball yet, and the hint asks for a move; a person
    // heads for where the ball stood at the kick-off.
    if (ui != nullptr && logic != nullptr && hud != nullptr && logic->disc && logic->player &&
        logic->discStartPos && !logic->disc->activeInHierarchy() && coach != nullptr &&
        CoachingHud::LabelShown(coach->leftThumbTxt)) {
        Steer(*ui, logic->discStartPos->position() - logic->player->transform().position());
        return;
    }
    if (ui == nullptr || logic == nullptr || hud == nullptr || !logic->player || !logic->disc ||
        !logic->disc->activeInHierarchy() || !logic->isPlayingGame()) {
        if (ui != nullptr && (held_ || joystickDown_)) {
            ReleaseAll(*ui);
        }
        intent_ = Intent::Wait;
        return;
    }
    const float dt = engine::Time::deltaTime();
    slideWait_ = std::max(0.0f, slideWait_ - dt);
    reactionLeft_ -= dt;

    // A held button is let go when its time is up, whatever else happens.
    if (held_) {
        holdLeft_ -= dt;
        if (holdLeft_ <= 0) {
            if (engine::Button* b = held_.Get()) {
                ui->Release(*b);
            }
            held_.Reset();
        }
    }

    UsePowers(*ui, *logic, *hud, dt);

    const Vec3 me = logic->player->transform().position();
    const Vec3 ball = logic->disc->transform().position();
    const auto* disc = logic->disc->GetComponent<Disc>();
    const Disc::MyOwner owner = disc != nullptr ? disc->myOwner : Disc::MyOwner::Null;
    const Vec3 goal = logic->enemyGoalPoint ? logic->enemyGoalPoint->position() : Vec3{9, 0, 0};
    const Vec3 them = logic->enemy ? logic->enemy->transform().position() : Vec3{100, 0, 0};

    if (owner == Disc::MyOwner::PLAYER) {
        const Vec3 toGoal = engine::Flat(goal - me);
        if (toGoal.Length() < shootRange || intent_ == Intent::Charge) {
            intent_ = Intent::Charge;
            if (engine::Button* shoot = ButtonOf(hud->shootBtn);
                ChanceTaken(shoot != nullptr && !held_ && hud->ShootBtnInteract(), dt)) {
                chargeTime_ = engine::Random::Float(chargeMin, chargeMax);
                HoldFor(*ui, *shoot, chargeTime_, shots_);
            }
            Steer(*ui, toGoal);
        } else {
            intent_ = Intent::Carry;
            // Carry towards goal, edging away from the opponent when it stands in the way.
            Vec3 dir = toGoal.Normalized();
            const Vec3 toThem = engine::Flat(them - me);
            if (dodge && toThem.Length() < 2.5f && engine::Dot(toThem.Normalized(), dir) > 0.5f) {
                const Vec3 side = engine::Cross(engine::Vec3::Up(), dir);
                dir = (dir + side * (engine::Dot(side, toThem) > 0 ? -0.9f : 0.9f)).Normalized();
            }
            Steer(*ui, dir);
        }
        return;
    }
    if (intent_ == Intent::Charge && held_) {
        Steer(*ui, goal - me);  // the shot is on its way out of the foot
        return;
    }
    if (owner == Disc::MyOwner::ENEMY) {
        intent_ = Intent::Hunt;
        // Defend like a player would: get goal-side first, then step in; the view of the
        // opponent is refreshed only every reaction time, as a person's would be.
        if (reactionLeft_ <= 0) {
            seenThem_ = them;
            reactionLeft_ = reactionTime;
        }
        const Vec3 ownGoal{-9, 0, 0};
        const Vec3 toThem = engine::Flat(seenThem_ - me);
        const bool goalSide = me.x < seenThem_.x - 0.3f;
        engine::Button* slide = ButtonOf(hud->slideBtn);
        if (ChanceTaken(goalSide && toThem.Length() < slideRange && slideWait_ <= 0 &&
                            slide != nullptr && !held_ && hud->SlideBtnInteract(),
                        dt)) {
            intent_ = Intent::Slide;
            HoldFor(*ui, *slide, slideHold, slides_);
            slideWait_ = slideCooldown;
        }
        const Vec3 cover = seenThem_ + engine::Flat(ownGoal - seenThem_).Normalized() * 1.2f;
        Steer(*ui, goalSide ? toThem : cover - me);
        return;
    }
    // A free ball: run at a point just behind it, seen from the goal, so the take faces goal.
    intent_ = Intent::Chase;
    chanceSeen_ = 0;
    const Vec3 fromGoal = engine::Flat(ball - goal).Normalized();
    const Vec3 approach = ball + fromGoal * 0.4f;
    const Vec3 target =
        !approachBehind || engine::Flat(ball - me).Length() < 0.9f ? ball : approach;
    Steer(*ui, target - me);
}

const CoachingHud* AutoplayBot::Coach() {
    CoachingHud* coach = coach_.Get();
    if (coach == nullptr || !coach->gameObject().activeInHierarchy()) {
        coach = CoachingHud::Of();
        coach_ = coach;
    }
    return coach;
}
