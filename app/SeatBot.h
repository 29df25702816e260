#pragma once
// A bot in one seat of a two-player match: it writes the seat's input intent as a person's
// device would (stick, shoot and slide held, card presses), so both sides go through the very
// path two people do. It plays like the autoplay bot, at a skill of its own, mirrored for the
// side it attacks: chase a free ball from behind, carry it and charge a shot in range, get
// goal-side of a carrier and slide in; fire a card once it has seen it ready for a moment.
// On the result panel it presses the panel's button after a look at the result.

#include "app/AutoplayBot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ControlSeat;
class GameLogic;

class SeatBot : public engine::Component {
public:
    int seatNumber = 1;  // the seat it sits in: 1 attacks +x, 2 attacks -x
    void SetSkill(AutoplayBot::Skill skill);
    AutoplayBot::Skill skill() const { return skill_; }

    int shots() const { return shots_; }
    int slides() const { return slides_; }
    int cardPresses() const { return cards_; }

protected:
    void Update() override;

private:
    enum class Held { None, Shoot, Slide };
    ControlSeat* FindSeat(GameLogic& logic) const;
    void Steer(ControlSeat& seat, engine::Vec3 worldDirection, float dt);
    void Hold(ControlSeat& seat, Held button, float seconds, int& counter);
    void LetGo(ControlSeat& seat);
    void PressCard(const GameLogic& logic, ControlSeat& seat, float dt);
    bool ChanceTaken(bool chance, float dt);
    void ContinueAfterResult();

    AutoplayBot::Skill skill_ = AutoplayBot::Skill::Expert;
    AutoplayBot::SkillSettings settings_ = AutoplayBot::SettingsFor(AutoplayBot::Skill::Expert);
    float chanceSeen_ = 0;
    float steerAge_ = 1e9f;
    float holdLeft_ = 0;
    Held held_ = Held::None;  // the seat's button being held, if any
    float slideWait_ = 0;
    float reactionLeft_ = 0;
    float cardSeen_ = 0;
    float resultSeen_ = 0;
    bool charging_ = false;
    bool reported_ = false;  // the match's counts are in the log
    engine::Vec3 seenThem_;
    int shots_ = 0;
    int slides_ = 0;
    int cards_ = 0;
};
