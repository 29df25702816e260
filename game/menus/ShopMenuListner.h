#pragma once
// The coin shop (state ShopMenu): packs of coins, each paid after its number of rewarded ads;
// a pack's progress is kept between runs (its RewardAdBtn). A pack pays, with a coin burst,
// when its last ad's reward arrives, and starts again from nought. No ad to show is told in a
// toast, "No Video Ad Available".

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/RewardAdBtn.h"

class RewardedAdRequest;

class ShopMenuListner : public engine::Component {
public:
    static constexpr const char* kLayout = "ShopMenu";
    static constexpr int kBurstCoins = 10;

    engine::Ref<engine::Transform> ad2Pos, ad4Pos, alertPos;
    engine::Ref<RewardAdBtn> rewardBtn;  // the pack being paid for
    engine::Ref<engine::GameObject> screen;

    void OnClick_RewardBtn(RewardAdBtn& rwBtn);
    void OnCompleteRWAd();
    // A pack's last ad watched: its ads spent and its coins paid, in one write.
    static void PayPack(const RewardAdBtn& pack);
    void ShowAlert();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PayOut(int count);  // the coin burst; the coins are paid already
    engine::Ref<RewardAdBtn> Pack(const char* name, int ads, int coins);
    engine::Ref<RewardAdBtn> pack2_, pack4_;
    engine::Ref<RewardedAdRequest> request_;
};
