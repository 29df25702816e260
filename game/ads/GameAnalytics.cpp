#include "game/ads/GameAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GameSession.h"

GameAnalytics* GameAnalytics::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<GameAnalytics>() : nullptr;
}

void GameAnalytics::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
    }
}

void GameAnalytics::SendMathcAnalysis(MatchType type, MatchState state) {
    engine::Log::Debug(engine::Str("analytics: match type ", static_cast<int>(type), " state ",
                                   static_cast<int>(state)));
}

void GameAnalytics::SendMatchPowerCardAnalysis(PowerCardState state) {
    engine::Log::Debug(engine::Str("analytics: power card state ", static_cast<int>(state)));
}

void GameAnalytics::ReportMatch(MatchType type, MatchState state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendMathcAnalysis(type, state);
    }
}

void GameAnalytics::PowerCardReport(PowerCardState state) {
    if (GameAnalytics* analytics = instance()) {
        analytics->SendMatchPowerCardAnalysis(state);
    }
}

void GameAnalytics::AdAnalysis(const std::string& adType) {
    ++adsReported_;
    engine::Log::Debug("analytics: ad shown " + adType);
}

void GameAnalytics::PaidAdAnalytics(const platform::AdInfo& info) {
    ++paidImpressions_;
    revenue_ += info.revenue;
    engine::Log::Debug(engine::Str("analytics: paid impression ", info.adFormat, " from ",
                                   info.networkName, ", revenue ", info.revenue));
}
