#pragma once
// An analytics back end that keeps what it was given, for tests that check the events sent.

#include <string>
#include <variant>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

struct RecordedEvent {
    std::string name;
    platform::AnalyticsParams params;
    // "name state=win value=0.25", the way a table of expected events reads.
    std::string Line() const {
        std::string out = name;
        for (const platform::AnalyticsParam& p : params) {
            out += " " + p.name + "=";
            if (const auto* t = std::get_if<std::string>(&p.value)) {
                out += *t;
            } else {
                char n[32];
                std::snprintf(n, sizeof n, "%g", std::get<double>(p.value));
                out += n;
            }
        }
        return out;
    }
};

class RecordingAnalytics final : public platform::AnalyticsSdk {
public:
    void LogEvent(std::string name, platform::AnalyticsParams params) override {
        events.push_back({std::move(name), std::move(params)});
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const RecordedEvent& e : events) {
            out.push_back(e.Line());
        }
        return out;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const RecordedEvent& e : events) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }
    std::vector<RecordedEvent> events;
};
