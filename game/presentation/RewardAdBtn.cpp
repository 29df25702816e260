/*
 * Start copies the saved ad count into myAdCount and draws it. The label follows that copy alone,
 * so whoever saves a new count must also set myAdCount and call ShowCounts for the player to see
 * it.
 */
#include "game/presentation/RewardAdBtn.h"

#include "engine/core/Log.h"
#include "game/state/GameConstants.h"

int RewardAdBtn::GetAdCount() const {
    if (name.empty()) {
        engine::Log::Error(kNoName);
        return -1;
    }
    return GameConstants::GetRewardAdCount(name);
}

void RewardAdBtn::SetAdCount(int value) const {
    if (name.empty()) {
        engine::Log::Error(kNoName);
        return;
    }
    GameConstants::SetRewardAdCount(name, value);
}

void RewardAdBtn::ShowCounts() const {
    if (engine::Text* count = adCountText.Get()) {
        count->text = std::to_string(myAdCount);
    }
    if (engine::Text* total = totalAdRequiredText.Get()) {
        total->text = std::to_string(totalAdRequire);
    }
}

void RewardAdBtn::Start() {
    myAdCount = GetAdCount();
    ShowCounts();
}
