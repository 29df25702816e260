/*
 * Measures real time between two Toggle calls and mirrors the state into two optional text labels.
 * Toggle records the start, Update rewrites the text while running, and Show pushes it out.
 */
#include "game/presentation/StopWatch.h"

#include <cstdio>

#include "engine/core/Time.h"

namespace TestingEnviroment {

void StopWatch::OnEnable() {
    timerLabel_ = "Timer :00:00 ";
    Show();
}

void StopWatch::Toggle() {
    istimerStart = !istimerStart;
    if (istimerStart) {
        levelStartTime = engine::Time::realtimeSinceStartup();
    } else {
        // Keeps the text of the last Update, so finalTime equals what the label shows.
        finalTime = timerLabel_;
    }
    Show();
}

void StopWatch::Update() {
    if (!istimerStart) {
        return;
    }
    totalSession = static_cast<float>(engine::Time::realtimeSinceStartup() - levelStartTime);
    char line[40];
    std::snprintf(line, sizeof line, "Timer : %.2f", static_cast<double>(totalSession));
    timerLabel_ = line;
    Show();
}

void StopWatch::Show() {
    if (engine::Text* t = startEndTxt.Get()) {
        t->text = startEndLabel();
    }
    if (engine::Text* t = timerTxt.Get()) {
        t->text = timerLabel_;
    }
}

}  // namespace TestingEnviroment
