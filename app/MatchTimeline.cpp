/*
 * Turns match events and polled state into time-stamped lines, and keeps the tallies that the
 * getters return. Goals, powers and the result arrive through static events, while kick-offs and
 * extra time are found by comparing shared state with the last frame's. Both routes end in Line,
 * which does nothing without an output file, so the tallies still build up when silent.
 */
#include "app/MatchTimeline.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/state/PlayerProfile.h"

void MatchTimeline::OnEnable() {
    GameLogic::isGoal.Add(this, &MatchTimeline::OnGoal);
    HudButtonListener::playerWon.Add(this, &MatchTimeline::OnResult);
    GameLogic::powerInitiated.Add(this, &MatchTimeline::OnPower);
}

// Mirrors OnEnable pair for pair, so a disabled timeline gets no more calls and enabling it again
// doesn't subscribe twice.
void MatchTimeline::OnDisable() {
    GameLogic::isGoal.Remove(this, &MatchTimeline::OnGoal);
    HudButtonListener::playerWon.Remove(this, &MatchTimeline::OnResult);
    GameLogic::powerInitiated.Remove(this, &MatchTimeline::OnPower);
}

std::string MatchTimeline::Clock() const {
    const HudButtonListener* hud = HudButtonListener::instance.Get();
    // With matchLength 90 and timePassed 25 this gives 65 s, printed as "01:05"; below zero, or
    // with no HUD, it stays "00:00".
    const double played =
        hud != nullptr ? std::max(0.0, static_cast<double>(hud->matchLength - hud->timePassed)) : 0.0;
    const int whole = static_cast<int>(std::floor(played));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void MatchTimeline::Line(const std::string& text) {
    if (out_ == nullptr) {
        return;
    }
    std::fprintf(out_, "%s %s\n", Clock().c_str(), text.c_str());
    // Flushed per line, so the lines so far are out even if the run stops abruptly.
    std::fflush(out_);
}

void MatchTimeline::Update() {
    const HudButtonListener* hud = HudButtonListener::instance.Get();
    if (GameLogic::isPlayingGame && !playing_) {
        ++kickOffs_;
        Line(engine::Str("kick-off ", kickOffs_));
    }
    // Must follow the test above: only a change from not playing to playing counts as a kick-off.
    playing_ = GameLogic::isPlayingGame;
    if (hud != nullptr && hud->extraTime && !extraTime_) {
        extraTime_ = true;
        Line(engine::Str("extra time at ", hud->playerGoals, "-", hud->enemyGoals,
                         ": the next goal wins"));
    }
}

void MatchTimeline::OnGoal(bool isPlayerGoal) {
    const HudButtonListener* hud = HudButtonListener::instance.Get();
    // The HUD's score wins; without a HUD, each goal adds one to the scorer's own tally.
    playerGoals_ = hud != nullptr ? hud->playerGoals : playerGoals_ + (isPlayerGoal ? 1 : 0);
    enemyGoals_ = hud != nullptr ? hud->enemyGoals : enemyGoals_ + (isPlayerGoal ? 0 : 1);
    Line(engine::Str("goal ", isPlayerGoal ? "user" : "opponent", " (", playerGoals_, "-",
                     enemyGoals_, ")"));
}

void MatchTimeline::OnPower(int powerIndex, bool enemyPower) {
    ++(enemyPower ? enemyPowers_ : playerPowers_);
    std::string name = engine::Str("power ", powerIndex);
    if (const PlayerProfile* profile = PlayerProfile::instance.Get()) {
        name = profile->GetPowerName(powerIndex);
    }
    Line(engine::Str("power ", enemyPower ? "opponent" : "user", " ", name));
}

void MatchTimeline::OnResult(bool win) {
    decided_ = true;
    won_ = win;
    // Without a HUD the score from the last goal stands.
    if (const HudButtonListener* hud = HudButtonListener::instance.Get()) {
        playerGoals_ = hud->playerGoals;
        enemyGoals_ = hud->enemyGoals;
    }
    Line(engine::Str("result ", win ? "WIN" : "LOSE", " ", playerGoals_, "-", enemyGoals_));
}
