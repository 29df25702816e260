#pragma once
// The coin burst: coins pop out of popPosition one after another and fly into itemDisplayer
// (the header's coin display, set by the screen that pays). The emission runs on real time,
// so a burst on a paused result screen plays as anywhere else. The first live controller is
// the instance; coins come from itemTemplate and are reused while they are idle.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Vec2.h"
#include "game/presentation/RoyalCollectingAnimation.h"

class RoyalCollectingController : public engine::Component {
public:
    using PLAY_SOUND_MODE = RoyalCollectingAnimation::PLAY_SOUND_MODE;
    using EXPANSION_MODE = RoyalCollectingAnimation::EXPANSION_MODE;

    // Seconds of real time a new coin lives.
    static constexpr float kCoinLifetime = 2.2f;

    // The live controller (the session's published one), or nullptr.
    static RoyalCollectingController* _instance();

    // --- scene data
    PLAY_SOUND_MODE _playSoundMode = PLAY_SOUND_MODE::None;
    EXPANSION_MODE _expansionMode = EXPANSION_MODE::Going_Up;
    float emissionRate = 0.2f;  // seconds of real time between two coins
    engine::Ref<engine::Transform> itemDisplayer;
    engine::Ref<engine::Transform> popPosition;  // this object unless set
    engine::Prefab itemTemplate;                 // one coin, with a RoyalCollectingAnimation

    // --- run time
    std::vector<engine::Ref<RoyalCollectingAnimation>> _itemList;

    // Flies quantity coins from popPosition into itemDisplayer.
    void CollectItemByRewardedAd(int quantity);
    void CollectItem(int quantity);
    // The same from a canvas point: popPosition moves there first.
    void CollectItemAtPosition(int quantity, engine::Vec2 position);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Emit(int quantity);
    // The i-th coin of the pool when it is idle, else a new one (which takes the slot of a
    // destroyed coin, or joins the pool).
    RoyalCollectingAnimation* CoinFor(std::size_t i);
};
