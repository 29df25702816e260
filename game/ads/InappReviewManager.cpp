/*
 * Waits a short real-time delay in a coroutine, then counts and logs one rating request; an
 * inactive object starts no coroutine at all.
 */
#include "game/ads/InappReviewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void InappReviewManager::showRateMenu() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    StartCoroutine(RequestReview());
}

engine::Routine InappReviewManager::RequestReview() {
    co_await engine::WaitForSecondsRealtime(kDelaySeconds);
    ++reviewsRequested_;
    engine::Log::Debug("review: the player was asked to rate the game in its store");
}
