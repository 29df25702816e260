#pragma once
// Game events for the analytics service. The framework is not part of the game yet, so
// `instance` stays absent and callers skip their reports, as they must whenever it is missing.

#include <string>

#include "engine/core/Component.h"

class GameAnalytics : public engine::Component {
public:
    static inline engine::Ref<GameAnalytics> instance;

    enum class MatchType { match_mode, vsmatch_mode, knockout_mode, challenge_mode, tutorial_mode };
    enum class MatchState { started, completed, failed, win, lose };

    // What happened to a power card in a match (the ad marker's offer and its outcome).
    enum class PowerCardState { shown, clicked, successfull, fail };

    void SendMathcAnalysis(MatchType type, MatchState state);
    void SendMatchPowerCardAnalysis(PowerCardState state);
    // Reports through the instance when there is one.
    static void PowerCardReport(PowerCardState state) {
        if (GameAnalytics* analytics = instance.Get()) {
            analytics->SendMatchPowerCardAnalysis(state);
        }
    }
};
