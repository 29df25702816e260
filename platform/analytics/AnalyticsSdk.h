#pragma once
// What the game's analytics talk to: named events, each with a few parameters that carry a
// text or a number. One real implementation (StoredAnalytics); tests may record instead.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};
using AnalyticsParams = std::vector<AnalyticsParam>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // Cheap for the caller: an implementation may only queue it.
    virtual void LogEvent(std::string name, AnalyticsParams params = {}) = 0;
};

}  // namespace platform
