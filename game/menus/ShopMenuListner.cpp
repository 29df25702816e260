/*
 * Sells coin packs for watched ads. Awake builds the screen, attaches a RewardAdBtn to each pack
 * and sets up one RewardedAdRequest that both packs share. A tap stores its pack in rewardBtn and
 * asks for an ad; the reward callback carries no pack, so OnCompleteRWAd credits the stored one.
 * When the count reaches the pack's need, PayPack writes the payment, PayOut plays the burst and
 * the shown count returns to zero.
 */
#include "game/menus/ShopMenuListner.h"

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

void Report(GameAnalytics::State state) {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendShopMenuAnalysis(state);
    }
}

}  // namespace

// Attaches the pack's counter to its layout node and sets its terms. A missing node gives an empty
// Ref, and taps on that pack then do nothing.
engine::Ref<RewardAdBtn> ShopMenuListner::Pack(const char* name, int ads, int coins) {
    const std::string at = std::string("Panel/") + name;
    const engine::Ref<engine::GameObject> node = ScreenLayout::Find(screen, at);
    if (!node) {
        return {};
    }
    auto& pack = node->AddComponent<RewardAdBtn>();
    pack.name = std::string("CoinShop") + name;
    pack.totalAdRequire = ads;
    pack.myAmount = coins;
    pack.adCountText = ScreenLayout::Find<engine::Text>(screen, at + "/Progress");
    return pack;
}

void ShopMenuListner::Awake() {
    const engine::Ref<ShopMenuListner> self(this);
    // The handlers are made before the layout is built, when pack2_ and pack4_ are still empty.
    // They therefore capture only which pack is meant and look it up at the tap.
    const auto tap = [self](bool four) {
        return [self, four] {
            if (ShopMenuListner* live = self.Get()) {
                if (RewardAdBtn* pack = (four ? live->pack4_ : live->pack2_).Get()) {
                    live->OnClick_RewardBtn(*pack);
                }
            }
        };
    };
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_RewardBtn_Pack2", tap(false)).Add("OnClick_RewardBtn_Pack4", tap(true));
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    pack2_ = Pack("Pack2", 2, 100);
    pack4_ = Pack("Pack4", 4, 300);
    if (const auto pos = ScreenLayout::Find(screen, "Panel/Pack2/CoinPos")) {
        ad2Pos = pos->transform();
    }
    if (const auto pos = ScreenLayout::Find(screen, "Panel/Pack4/CoinPos")) {
        ad4Pos = pos->transform();
    }
    if (const auto pos = ScreenLayout::Find(screen, "Panel/AlertPos")) {
        alertPos = pos->transform();
    }
    auto& request = gameObject().AddComponent<RewardedAdRequest>();
    request.onReward = [self] {
        if (ShopMenuListner* live = self.Get()) {
            live->OnCompleteRWAd();
        }
    };
    request.onNoAd = [self] {
        if (ShopMenuListner* live = self.Get()) {
            live->ShowAlert();
        }
    };
    request_ = request;
}

void ShopMenuListner::OnEnable() {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendMenusAnalysis(GameAnalytics::MenuState::settings_menu);
    }
    Report(GameAnalytics::State::shown);
}

void ShopMenuListner::OnDisable() {
    Report(GameAnalytics::State::closed);
}

void ShopMenuListner::OnClick_RewardBtn(RewardAdBtn& rwBtn) {
    GameSFX::PlayerButtonSound();
    // Stored before Ask, since OnCompleteRWAd finds its pack here when the reward arrives.
    rewardBtn = rwBtn;
    if (AdController::instance() == nullptr) {
        ShowAlert();  // no ad framework: nothing to watch
        return;
    }
    Report(GameAnalytics::State::clicked);
    if (RewardedAdRequest* request = request_.Get()) {
        request->Ask();
    }
}

void ShopMenuListner::OnCompleteRWAd() {
    RewardAdBtn* pack = rewardBtn.Get();
    if (pack == nullptr) {
        return;
    }
    Report(GameAnalytics::State::successfull);
    const int count = pack->GetAdCount() + 1;
    pack->SetMyAdCount(count);
    pack->SetAdCount(count);
    pack->ShowCounts();
    // Pack4 with 2 ads counted goes to 3, which is below 4, so only its progress is kept. The next
    // ad makes 4, and the code goes on to pay 300 coins.
    if (count < pack->TotalAdRequire()) {
        return;
    }
    engine::Log::Debug("Give Reward");
    // The watched ads are spent and the coins paid in one write: a game stopped in between
    // keeps both or neither, and a screen left while the coins fly loses nothing.
    PayPack(*pack);
    // count is passed by value and still holds the full number, though the pack's saved count is
    // already 0; PayOut needs it to tell the packs apart.
    StartCoroutine(PayOut(count));
    pack->SetMyAdCount(0);
    pack->ShowCounts();
}

void ShopMenuListner::PayPack(const RewardAdBtn& pack) {
    // Both changes sit in one WriteTogether, so neither the spent ads nor the coins can be saved
    // without the other.
    GameConstants::WriteTogether([&] {
        pack.SetAdCount(0);
        GameConstants::AddCoinsInTotal(pack.MyAmount());
    });
}

engine::Routine ShopMenuListner::PayOut(int count) {
    if (RoyalCollectingController* burst = RoyalCollectingController::_instance()) {
        // The full count names the pack: 4 bursts from Pack4, anything else from Pack2. A pack
        // with another ad count would need its own case here.
        burst->popPosition = count == 4 ? ad4Pos : ad2Pos;
        burst->itemDisplayer = GameSession::Current().coinDisplay;
        // kBurstCoins sets the size of the show only; it is 10 for the 100-coin and the 300-coin
        // pack alike.
        burst->CollectItemByRewardedAd(kBurstCoins);
    }
    co_return;
}

void ShopMenuListner::ShowAlert() {
    if (PluginCallbacksManager* toasts = PluginCallbacksManager::instance()) {
        toasts->ShowToast(alertPos.Get(), "No Video Ad Available");
    }
}
