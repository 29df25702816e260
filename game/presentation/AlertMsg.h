#pragma once
// A message box with an optional offer: watch a rewarded ad for coins, or go to the store.
// Its versus-mode variant guards the versus screen (too few coins for the stake): closing it
// leaves for the main menu, and its reward (200 coins) lets the search for an opponent start.
// Elsewhere the reward is 100 coins and closing just hides the box.
//
// The ad framework, when there is one, hands its reward and no-ad outcomes to OnCompleteRW
// and ShowToast; those lists are shared by every screen, so a reward pays here whichever
// screen's ad button asked for it. Without an ad framework no video is ever available: the
// watch button says so in the box's own text. The box binds its three buttons itself while
// enabled.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

class AlertMsg : public engine::Component {
public:
    static constexpr const char* kNoVideoText = "No Video Ad Available";
    static constexpr int kVSModeReward = 200;
    static constexpr int kReward = 100;
    // Coins flown into the counter for a reward.
    static constexpr int kBurstCoins = 10;
    // Seconds of real time between the reward and the coins being added (the burst's flight),
    // and a no-ad toast's life.
    static constexpr float kCoinDelay = 1.5f;
    static constexpr float kToastLife = 1.0f;

    // --- scene data
    bool alertForVSMode = false;
    engine::Ref<engine::Text> alertMsgTxt;
    bool showStoreBtn = false;
    engine::Ref<engine::GameObject> storeBtn;
    engine::Ref<engine::GameObject> adBtn;
    engine::Ref<engine::GameObject> exitBtn;
    engine::Prefab toast;
    // The screen the box belongs to, closed by the versus close and the store buttons; the
    // root of the box's tree unless set.
    engine::Ref<engine::GameObject> screenRoot;

    // --- run time
    engine::Ref<engine::GameObject> toastInstance;

    void SetAlertMsg(const std::string& message);
    void SetShopBtns(bool show);
    void ShowNoRWAd();

    // --- buttons
    void OnClick_Close();
    void OnClick_StoreBtn();
    void OnClick_WatchRWAd();

    // --- ad outcomes
    void OnCompleteRW();
    void ShowToast();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UpdateCoins();
    engine::Routine ToastLife();
    void BindButtons(bool bind);
    void PayReward();
    void CloseScreen();

    // Rewards granted whose coins are not added yet; a box closed or hidden before then
    // still pays them.
    int pendingRewards_ = 0;
};
