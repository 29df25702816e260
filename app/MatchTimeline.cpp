/*
 * Turns a running match into stamped lines of text, fed from two sides. Goals, powers, tutorial
 * steps and the result come in as MatchEvents callbacks, while Update finds kick-offs and extra
 * time by comparing GameLogic's state with what it remembered from the frame before. Both sides
 * end in Line, which puts the time from Clock in front. The scores, counts and flags kept on the
 * way are what the getters report, and they are filled even when there is no stream to write to.
 */
#include "app/MatchTimeline.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/match/GameLogic.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchRules.h"
#include "game/match/SeatHud.h"
#include "game/match/StadiumLook.h"
#include "game/modes/TutorialManger.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"

namespace {

// Two people on one machine are players 1 and 2, not the user and the opponent.
const char* SideName(bool userSide) {
    if (MatchRules::Current().OpponentIsPerson()) {
        return userSide ? "player 1" : "player 2";
    }
    return userSide ? "user" : "opponent";
}

}  // namespace

// Without a MatchEvents at this moment nothing is subscribed, and only what Update polls is told.
// Each Add here needs its matching Remove in OnDisable.
void MatchTimeline::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Add(this, &MatchTimeline::OnGoal);
        events->playerWon.Add(this, &MatchTimeline::OnResult);
        events->powerInitiated.Add(this, &MatchTimeline::OnPower);
        events->tutorialStep.Add(this, &MatchTimeline::OnTutorialStep);
    }
}

void MatchTimeline::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->isGoal.Remove(this, &MatchTimeline::OnGoal);
        events->playerWon.Remove(this, &MatchTimeline::OnResult);
        events->powerInitiated.Remove(this, &MatchTimeline::OnPower);
        events->tutorialStep.Remove(this, &MatchTimeline::OnTutorialStep);
    }
}

// The subtraction reads timePassed as time left: with a matchLength of 90 and a timePassed of 65,
// 25 seconds are played and the stamp is 00:25. A timePassed above matchLength gives 00:00, as
// does a missing GameLogic.
std::string MatchTimeline::Clock() const {
    const GameLogic* logic = GameLogic::instance();
    // A match without a clock (the tutorial) is told in game seconds since its kick-off.
    const double played =
        !MatchRules::Current().RunsClock() ? sinceKickOff_
        : logic != nullptr
            ? std::max(0.0, static_cast<double>(logic->matchLength - logic->timePassed))
            : 0.0;
    const int whole = static_cast<int>(std::floor(played));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

// The stadium the match is played in and its hour, as its card on the stadium screen says.
std::string MatchTimeline::StadiumName() {
    const StadiumLook* look = engine::Engine::Current().FindObjectOfType<StadiumLook>();
    const Catalog& catalog = Catalog::Shared();
    // The range is checked before the cast below, which would turn a negative index into a huge
    // one.
    if (look == nullptr || look->stadium < 0 ||
        look->stadium >= static_cast<int>(catalog.stadiums.size())) {
        return "none";
    }
    const StadiumEntry& entry = catalog.stadiums[static_cast<std::size_t>(look->stadium)];
    return engine::Str(entry.name, " (", TimeOfDayName(entry.timeOfDay()),
                       GameConstants::GetSelectedStadium() < 0 ? ", drawn" : ", chosen", ")");
}

// The tutorial's steps; its completion is its result.
void MatchTimeline::OnTutorialStep(TutorialState step) {
    Line(std::string("tutorial ") + TutorialManger::StepName(step));
    if (step == TutorialState::Completed) {
        decided_ = true;
        won_ = true;
    }
}

void MatchTimeline::Line(const std::string& text) {
    if (out_ == nullptr) {
        return;
    }
    std::fprintf(out_, "%s %s\n", Clock().c_str(), text.c_str());
    // Flushed line by line, so what was told is already out if the process ends abruptly.
    std::fflush(out_);
}

void MatchTimeline::Update() {
    // Tried again each frame while empty, so the timeline may be running before the match logic
    // exists.
    if (!logic_) {
        logic_ = GameLogic::instance();
    }
    const GameLogic* logic = logic_.Get();
    const bool playing = logic != nullptr && logic->isPlayingGame();
    // Only the change from stopped to playing counts. The first is always kick-off 1; a later one
    // is a kick-off only where goals stop play and the rules run kick-offs.
    if (playing && !playing_) {
        const MatchRules& rules = MatchRules::Current();
        if (kickOffs_ > 0 && (!rules.GoalsStopPlay() || !rules.RunsKickOff())) {
            // No kick-off where goals do not stop play, nor in a challenge's next attempt; a
            // ball put away is not told.
            if (logic->disc && logic->disc->activeInHierarchy()) {
                Line("ball back in play");
            }
        } else {
            ++kickOffs_;
            if (kickOffs_ == 1) {
                Line("stadium " + StadiumName());
            }
            Line(engine::Str("kick-off ", kickOffs_));
        }
    }
    playing_ = playing;
    // Added after the lines above, so without a match clock the first kick-off is stamped 00:00.
    // It goes on counting while play is stopped.
    if (kickOffs_ > 0) {
        sinceKickOff_ += engine::Time::deltaTime();
    }
    if (logic != nullptr && logic->extraTime && !extraTime_) {
        extraTime_ = true;
        Line(engine::Str("extra time at ", logic->playerGoals, "-", logic->enemyGoals,
                         ": the next goal wins"));
    }
}

void MatchTimeline::OnGoal(bool isPlayerGoal) {
    const GameLogic* logic = GameLogic::instance();
    // GameLogic's score wins over the own count, which is only the fallback: from 1-0, an
    // opponent's goal then makes 1-1.
    playerGoals_ = logic != nullptr ? logic->playerGoals : playerGoals_ + (isPlayerGoal ? 1 : 0);
    enemyGoals_ = logic != nullptr ? logic->enemyGoals : enemyGoals_ + (isPlayerGoal ? 0 : 1);
    Line(engine::Str("goal ", SideName(isPlayerGoal), " (", playerGoals_, "-", enemyGoals_, ")"));
}

void MatchTimeline::OnPower(int powerIndex, bool enemyPower) {
    ++(enemyPower ? enemyPowers_ : playerPowers_);
    std::string name = engine::Str("power ", powerIndex);
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        name = profile->GetPowerName(powerIndex);
    }
    Line(engine::Str("power ", SideName(!enemyPower), " ", name));
}

void MatchTimeline::OnResult(bool win) {
    decided_ = true;
    won_ = win;
    if (const GameLogic* logic = GameLogic::instance()) {
        playerGoals_ = logic->playerGoals;
        enemyGoals_ = logic->enemyGoals;
    }
    // Between two people the text is drawn from the score, not from win, which only won_ keeps.
    if (MatchRules::Current().OpponentIsPerson()) {
        Line(engine::Str("result ", SeatHud::WinnerText(playerGoals_, enemyGoals_), " ",
                         playerGoals_, "-", enemyGoals_));
        return;
    }
    Line(engine::Str("result ", win ? "WIN" : "LOSE", " ", playerGoals_, "-", enemyGoals_));
}
