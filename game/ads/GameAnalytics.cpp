/*
 * Writes match and power card events to the debug log, with each enum value shown as its number,
 * counted from 0.
 */
#include "game/ads/GameAnalytics.h"

#include "engine/core/Log.h"

void GameAnalytics::SendMathcAnalysis(MatchType type, MatchState state) {
    engine::Log::Debug(engine::Str("analytics: match type ", static_cast<int>(type), " state ",
                                   static_cast<int>(state)));
}

void GameAnalytics::SendMatchPowerCardAnalysis(PowerCardState state) {
    engine::Log::Debug(engine::Str("analytics: power card state ", static_cast<int>(state)));
}
