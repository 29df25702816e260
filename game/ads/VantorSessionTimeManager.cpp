/*
 * Turns elapsed real time into one analytics event per minute mark. Awake builds the marks in
 * ascending order, and Check compares the time since startup with the single mark at
 * currentThresholdIndex, so the order of the list matters. Either the Measure coroutine or Update
 * calls Check, depending on sessionTimeMethod, and both stop checking once startSession turns
 * false after the last mark.
 */
#include "game/ads/VantorSessionTimeManager.h"

#include <cmath>
#include <exception>

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/VantorAnalysisManager.h"

std::string VantorSessionTimeManager::Name(SessionThreshold state) {
    const int i = static_cast<int>(state);
    if (state == SessionThreshold::Session_50_Plus) {
        return "Session_50_Plus";
    }
    // State 0 is the 2-minute mark; the later ones are multiples of five: Session_15_Minutes has
    // the value 3, giving 3 * 5 = 15.
    const int minutes = i == 0 ? 2 : i * 5;
    return "Session_" + std::to_string(minutes) + "_Minutes";
}

void VantorSessionTimeManager::Awake() {
    sessionThresholds.push_back({2, SessionThreshold::Session_2_Minutes, false});
    int next = 1;
    for (int m = 2; m <= maxSessionThreshold; ++m) {
        if (m % 5 == 0) {
            // Marks past 50 have no name of their own: they stay "50 plus".
            const int state = std::min(next++, static_cast<int>(SessionThreshold::Session_50_Plus));
            sessionThresholds.push_back({m, static_cast<SessionThreshold>(state), false});
        }
    }
}

void VantorSessionTimeManager::Start() {
    startSession = true;
    if (sessionTimeMethod == SessionTimeMethods::Routine) {
        StartCoroutine(Measure());
    }
}

void VantorSessionTimeManager::Update() {
    if (sessionTimeMethod == SessionTimeMethods::PerFrame && startSession) {
        Check();
    }
}

engine::Routine VantorSessionTimeManager::Measure() {
    while (startSession) {
        co_await engine::WaitForSecondsRealtime(1);
        if (startSession) {
            Check();
        }
    }
}

void VantorSessionTimeManager::Check() {
    sessionTime = std::floor(static_cast<float>(engine::Time::realtimeSinceStartup()));
    sessionMinutes = std::floor(sessionTime / 60);
    sessionSeconds = std::floor(std::fmod(sessionTime, 60.0f));
    if (currentThresholdIndex >= static_cast<int>(sessionThresholds.size())) {
        startSession = false;
        return;
    }
    SessionThresholdProperity& mark = sessionThresholds[currentThresholdIndex];
    // Minutes are whole here: 299 s floors to 4 and misses the 5-minute mark, 300 s reaches it.
    if (sessionMinutes >= static_cast<float>(mark.SessionThreshold)) {
        mark.isDone = true;
        Send(Name(mark.thresholdsState));
        ++currentThresholdIndex;
    }
}

void VantorSessionTimeManager::Send(const std::string& name) {
    VantorAnalysisManager* manager = VantorAnalysisManager::Instance();
    if (manager != nullptr && !manager->sendAnalytics) {
        return;
    }
    platform::AnalyticsSdk* sdk = GameAnalytics::Sdk();
    if (sdk == nullptr) {
        return;
    }
    try {
        // An exception that left this method would also leave Check before the index advances, so
        // the same mark would come up again.
        sdk->LogEvent(name);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("analytics: ") + e.what());
    }
}
