#pragma once
// Game events for the analytics service. Every report goes through the published instance and
// is skipped when there is none, as it must be whenever the service is missing.

#include <string>

#include "engine/core/Component.h"
#include "platform/ads/AdNetwork.h"

class GameAnalytics : public engine::Component {
public:
    // The live analytics, or nullptr.
    static GameAnalytics* instance();

    enum class MatchType { match_mode, vsmatch_mode, knockout_mode, challenge_mode, tutorial_mode };
    enum class MatchState { started, completed, failed, win, lose };

    // What happened to a power card in a match (the ad marker's offer and its outcome).
    enum class PowerCardState { shown, clicked, successfull, fail };

    void SendMathcAnalysis(MatchType type, MatchState state);
    void SendMatchPowerCardAnalysis(PowerCardState state);
    // An ad of this kind ("INTERSTITIAL", "BANNER" ...) was shown or loaded on screen.
    void AdAnalysis(const std::string& adType);
    // A paid impression, with the revenue the network reported.
    void PaidAdAnalytics(const platform::AdInfo& info);
    int adsReported() const { return adsReported_; }
    int paidImpressions() const { return paidImpressions_; }
    double revenue() const { return revenue_; }
    // Report through the instance when there is one.
    static void ReportMatch(MatchType type, MatchState state);
    static void PowerCardReport(PowerCardState state);

protected:
    void Awake() override;

private:
    int adsReported_ = 0;
    int paidImpressions_ = 0;
    double revenue_ = 0;
};
