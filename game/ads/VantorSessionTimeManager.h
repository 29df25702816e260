#pragma once
// Reports how long the run has lasted at fixed minute marks (2, 5, 10, ... 45 and 50+), each
// once per run, as events named after the mark ("Session_2_Minutes" ... "Session_50_Plus").
// Measured on real time, once a second (or every frame); at most one mark per check.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class VantorSessionTimeManager : public engine::Component {
public:
    enum class SessionTimeMethods { Routine = 0, PerFrame = 1 };
    enum class SessionThreshold {
        Session_2_Minutes = 0,
        Session_5_Minutes,
        Session_10_Minutes,
        Session_15_Minutes,
        Session_20_Minutes,
        Session_25_Minutes,
        Session_30_Minutes,
        Session_35_Minutes,
        Session_40_Minutes,
        Session_45_Minutes,
        Session_50_Plus
    };
    struct SessionThresholdProperity {
        int SessionThreshold = 0;  // minutes
        VantorSessionTimeManager::SessionThreshold thresholdsState{};
        bool isDone = false;
    };
    static std::string Name(SessionThreshold state);

    SessionTimeMethods sessionTimeMethod = SessionTimeMethods::Routine;
    bool startSession = false;
    float sessionTime = 0;
    float sessionMinutes = 0;
    float sessionSeconds = 0;
    int maxSessionThreshold = 50;
    std::vector<SessionThresholdProperity> sessionThresholds;
    int currentThresholdIndex = 0;

    void Check();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Measure();
    void Send(const std::string& name);
};
