/*
 * Turns a quantity into a paced run of coins: CollectItem checks the template and starts Emit,
 * which gets a coin from CoinFor for each index, aims it at the display and launches it. The pool
 * is addressed by emission index, so each burst asks for the same slots again from zero. Awake
 * publishes the controller in the session and OnDestroy withdraws it.
 */
#include "game/presentation/RoyalCollectingController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameSession.h"

RoyalCollectingController* RoyalCollectingController::_instance() {
    const GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<RoyalCollectingController>() : nullptr;
}

void RoyalCollectingController::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        engine::Log::Debug("a coin burst is live already; this one is not the instance");
    }
    if (!popPosition) {
        popPosition = &transform();
    }
}

void RoyalCollectingController::OnDestroy() {
    if (GameSession* session = GameSession::Find()) {
        session->Withdraw(*this);
    }
}

void RoyalCollectingController::CollectItemByRewardedAd(int quantity) {
    CollectItem(quantity);
}

void RoyalCollectingController::CollectItem(int quantity) {
    if (!itemTemplate.build) {
        engine::Log::Error(
            engine::Str("coin burst '", gameObject().name(), "' has no coin template"));
        return;
    }
    StartCoroutine(Emit(quantity));
}

void RoyalCollectingController::CollectItemAtPosition(int quantity, engine::Vec2 position) {
    if (engine::Transform* pop = popPosition.Get()) {
        // The move is lasting: a later plain CollectItem also starts from this point.
        RoyalCollectingAnimation::PlaceAt(engine::RectTransform::Of(pop->gameObject()), position);
    }
    CollectItem(quantity);
}

RoyalCollectingAnimation* RoyalCollectingController::CoinFor(std::size_t i) {
    if (i < _itemList.size()) {
        RoyalCollectingAnimation* pooled = _itemList[i].Get();
        if (pooled != nullptr && !pooled->IsDestroying() && !pooled->_animationRunning) {
            return pooled;
        }
    }
    engine::Ref<engine::GameObject> made = engine::Instantiate(itemTemplate);
    RoyalCollectingAnimation* coin =
        made ? made->GetComponent<RoyalCollectingAnimation>() : nullptr;
    if (coin == nullptr) {
        engine::Log::Error("the coin template carries no RoyalCollectingAnimation");
        if (made) {
            engine::Destroy(*made);
        }
        return nullptr;
    }
    // A busy coin keeps its slot, so the extra coin made in its place is appended rather than
    // written over it.
    if (i < _itemList.size() && !_itemList[i]) {
        _itemList[i] = coin;
    } else {
        _itemList.emplace_back(coin);
    }
    return coin;
}

engine::Routine RoyalCollectingController::Emit(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        // Read again for each coin, because the object may be destroyed during the wait between
        // two. Without it, or without a coin, the rest of the burst is dropped; a quantity of zero
        // or less emits nothing.
        engine::Transform* pop = popPosition.Get();
        RoyalCollectingAnimation* coin =
            pop != nullptr ? CoinFor(static_cast<std::size_t>(i)) : nullptr;
        if (coin == nullptr) {
            co_return;
        }
        coin->Initialize(itemDisplayer, *pop, _playSoundMode, _expansionMode);
        coin->StartAnimation(kCoinLifetime);
        co_await engine::WaitForSecondsRealtime(emissionRate);
    }
}
