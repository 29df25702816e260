#pragma once
// Plays the user's side the way a person would: it only drags the on-screen joystick and
// presses the shoot and slide buttons, through the same pointer routing a finger goes
// through, so everything the footballer does comes from the real HUD inputs.
//
// Each frame it picks one intent: chase a free ball (coming from behind it so the footballer
// faces the goal on the take), carry the ball to shooting range and charge a shot, or hunt
// the opponent and slide in when close. Besides, it taps a power card once the card is full
// (after a moment, as a person would notice it) and a field power-up button when one shows.
//
// Its skill sets how much of a person's slowness it has: how often it looks up at the opponent
// and moves its thumb on the stick, how far off its thumb points, how late it presses once a
// chance is there and how long its taps and holds are. Expert is frame-perfect and on target.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Vec2.h"

namespace engine {
class Button;
class UISystem;
}  // namespace engine
class GameLogic;
class HudButtonListener;
class PowerCardManager;

class CoachingHud;

class AutoplayBot : public engine::Component {
public:
    enum class Intent { Wait, Chase, Carry, Charge, Hunt, Slide };
    enum class Skill { Novice, Average, Expert };

    // Parses "novice", "average" or "expert"; false for anything else.
    static bool ParseSkill(const std::string& text, Skill& out);
    static const char* SkillName(Skill skill);
    void SetSkill(Skill skill);
    // A person's numbers at a skill, for every bot that plays a footballer.
    struct SkillSettings {
        float reaction, steer, aim, late, chargeMin, chargeMax, slide, range, card;
        bool behind, dodge;
    };
    static const SkillSettings& SettingsFor(Skill skill);
    Skill skill() const { return skill_; }

    float steerInterval = 0;  // seconds between two moves of the thumb (0: every frame)
    float aimError = 0;       // degrees either side the thumb may point off the wanted way
    float lateTap = 0;        // seconds from a chance showing to the press
    float chargeMin = 0.25f, chargeMax = 0.7f;  // how long a shot is held
    float slideHold = 0.2f;                     // how long a slide is held
    bool approachBehind = true;                 // runs round a free ball to take it facing the goal
    bool dodge = true;                          // carries the ball round an opponent in the way

    float shootRange = 6.5f;     // metres from the aim point at which to start a charge
    float slideRange = 1.3f;     // metres from the opponent at which to slide in
    float reactionTime = 1.2f;   // seconds between two looks at the opponent when defending
    float slideCooldown = 1.2f;  // seconds between two slides
    float cardDelay = 1.0f;      // seconds from seeing a usable card to tapping it

    Intent intent() const { return intent_; }
    int shots() const { return shots_; }
    int slides() const { return slides_; }
    int cardsFired() const { return cards_; }
    int powerUpsUsed() const { return powerUps_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The match's coaching layer, kept from the last look while it stands and shows (it lives
    // as long as the match scene, like the bot).
    const CoachingHud* Coach();
    engine::Ref<CoachingHud> coach_;
    void Steer(engine::UISystem& ui, engine::Vec3 worldDirection);
    void ReleaseAll(engine::UISystem& ui);
    void HoldFor(engine::UISystem& ui, engine::Button& button, float seconds, int& counter);
    // Collects the power chest of a win after a moment; true while the chest is open.
    bool CollectChest(engine::UISystem& ui, const HudButtonListener& hud);
    // Taps a full card or a shown power-up button when powers may be used; true if it did.
    bool UsePowers(engine::UISystem& ui, const GameLogic& logic, const HudButtonListener& hud,
                   float dt);

    // Whether a chance seen for lateTap seconds may be taken now; forgets it when gone.
    bool ChanceTaken(bool chance, float dt);

    Skill skill_ = Skill::Expert;
    float chanceSeen_ = 0;
    bool reported_ = false;  // the match's counts are in the log
    float steerAge_ = 0;     // since the thumb last moved
    Intent intent_ = Intent::Wait;
    float holdLeft_ = 0;
    float slideWait_ = 0;
    float chargeTime_ = 0.5f;
    engine::Ref<engine::Button> held_;  // the button being held down, if any
    int shots_ = 0;
    int slides_ = 0;
    int cards_ = 0;
    int powerUps_ = 0;
    float cardSeen_ = 0;   // how long a usable card or button has been in sight
    float chestSeen_ = 0;  // real seconds the power chest has been open
    engine::Ref<PowerCardManager> cardManager_;
    engine::Ref<GameLogic> logic_;  // the match's driver and HUD, looked up once
    engine::Ref<HudButtonListener> hud_;
    bool joystickDown_ = false;
    float reactionLeft_ = 0;
    engine::Vec2 lastDirection_;
    engine::Vec3 seenThem_;
};
