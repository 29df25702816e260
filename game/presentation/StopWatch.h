#pragma once
// A stopwatch on real time for timing a stretch of play by hand: Toggle starts and stops it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace TestingEnviroment {

class StopWatch : public engine::Component {
public:
    engine::Ref<engine::Text> startEndTxt, timerTxt;
    bool istimerStart = false;
    double levelStartTime = 0;
    float totalSession = 0;  // seconds of the running (or last) timing
    std::string finalTime;

    // "Timer Start" while stopped, "Timer End" while running.
    const char* startEndLabel() const { return istimerStart ? "Timer End" : "Timer Start"; }
    // "Timer :00:00 " before the first timing, then "Timer : 12.34".
    const std::string& timerLabel() const { return timerLabel_; }
    void Toggle();

protected:
    void OnEnable() override;
    // The labels are usually set after the component is made: show them once they are.
    void Start() override { Show(); }
    void Update() override;

private:
    void Show();
    std::string timerLabel_ = "Timer :00:00 ";
};

}  // namespace TestingEnviroment
