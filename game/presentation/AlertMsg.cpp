/*
 * Runs a message box that can pay a coin reward, lead to the store or close. A reward is counted
 * as pending first, and a coroutine pays it once the coin burst has had time to fly. Hiding the
 * box stops its coroutines, so OnDisable pays whatever is still counted. In versus mode a payment
 * made by the coroutine also hides the box and raises the event that starts the opponent search.
 */
#include "game/presentation/AlertMsg.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void AlertMsg::Awake() {
    if (!screenRoot) {
        screenRoot = &transform().root()->gameObject();
    }
    // Applies the stored choice, since showStoreBtn can be set as scene data without SetShopBtns
    // being called.
    engine::SetActive(storeBtn, showStoreBtn);
}

void AlertMsg::OnEnable() {
    BindButtons(true);
}

void AlertMsg::OnDisable() {
    BindButtons(false);
    // The delayed routines stop with the box; what they were waiting to do is done now.
    if (pendingRewards_ > 0) {
        // Several rewards can be waiting at once: two pending in versus mode pay 2 x 200 = 400
        // coins here.
        while (pendingRewards_ > 0) {
            PayReward();
        }
        // OnCompleteRW hid the close button, and the routine that would have brought it back has
        // stopped.
        if (!alertForVSMode) {
            engine::SetActive(exitBtn, true);
        }
    }
    // ToastLife stops with the box as well, so the toast has to be removed here or it would still
    // be there when the box is shown again.
    if (engine::GameObject* shown = toastInstance.Get()) {
        engine::Destroy(*shown);
        toastInstance.Reset();
    }
}

void AlertMsg::BindButtons(bool bind) {
    struct Binding {
        const engine::Ref<engine::GameObject>& object;
        void (AlertMsg::*handler)();
    };
    // One table serves both binding and unbinding, so the two stay matched. Buttons that are not
    // set are skipped.
    const Binding bindings[] = {{storeBtn, &AlertMsg::OnClick_StoreBtn},
                                {adBtn, &AlertMsg::OnClick_WatchRWAd},
                                {exitBtn, &AlertMsg::OnClick_Close}};
    for (const Binding& b : bindings) {
        if (engine::Button* button = ButtonOf(b.object)) {
            if (bind) {
                button->onClick.Add(this, b.handler);
            } else {
                button->onClick.Remove(this, b.handler);
            }
        }
    }
}

void AlertMsg::SetAlertMsg(const std::string& message) {
    if (engine::Text* label = alertMsgTxt.Get()) {
        label->text = message;
    }
}

void AlertMsg::SetShopBtns(bool show) {
    showStoreBtn = show;
    engine::SetActive(storeBtn, show);
}

void AlertMsg::ShowNoRWAd() {
    SetAlertMsg(kNoVideoText);
}

void AlertMsg::OnClick_WatchRWAd() {
    GameSFX::PlayerButtonSound();
    // No ad framework: no video can be shown.
    ShowNoRWAd();
}

void AlertMsg::OnCompleteRW() {
    engine::SetActive(exitBtn, false);
    if (RoyalCollectingController* burst = RoyalCollectingController::_instance()) {
        burst->itemDisplayer = GameSession::Current().coinDisplay;
        burst->CollectItemByRewardedAd(kBurstCoins);
    }
    if (engine::Button* button = ButtonOf(adBtn)) {
        button->SetInteractable(false);
    }
    // Counted before either path below, because PayReward pays nothing while the count is zero.
    ++pendingRewards_;
    if (!gameObject().activeInHierarchy()) {
        // A hidden box cannot wait for the coins to fly; the reward is paid all the same.
        PayReward();
        return;
    }
    StartCoroutine(UpdateCoins());
}

engine::Routine AlertMsg::UpdateCoins() {
    co_await engine::WaitForSecondsRealtime(kCoinDelay);
    // Paid before the box is hidden, so OnDisable does not find this reward still pending, and
    // before the event, because the versus screen checks the coins against the stake when it hears
    // it.
    PayReward();
    if (alertForVSMode) {
        gameObject().SetActive(false);
        GameSession::Current().rwWatchForVsMode.Raise();
    } else {
        engine::SetActive(exitBtn, true);
    }
}

void AlertMsg::PayReward() {
    if (pendingRewards_ > 0) {
        --pendingRewards_;
        GameConstants::AddCoinsInTotal(alertForVSMode ? kVSModeReward : kReward);
    }
}

void AlertMsg::ShowToast() {
    // One toast at a time: a call while one is showing neither adds another nor extends its life.
    if (toastInstance || !toast.build) {
        return;
    }
    toastInstance = engine::Instantiate(toast, transform().position(), {}, &transform());
    if (toastInstance) {
        StartCoroutine(ToastLife());
    }
}

engine::Routine AlertMsg::ToastLife() {
    co_await engine::WaitForSecondsRealtime(kToastLife);
    if (engine::GameObject* shown = toastInstance.Get()) {
        engine::Destroy(*shown);
    }
    toastInstance.Reset();
}

void AlertMsg::OnClick_Close() {
    if (!alertForVSMode) {
        gameObject().SetActive(false);
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession::Current().RequestMenu(MenuState::MainMenu);
    GameSFX::SetBGMusic(true);
    CloseScreen();
}

void AlertMsg::OnClick_StoreBtn() {
    GameSFX::PlayerButtonSound();
    GameSession::Current().fromAlertMsg = true;
    GameSession::Current().RequestMenu(MenuState::ShopMenu);
    CloseScreen();
}

// The box normally sits inside this root and goes with it, so callers make this their last step.
void AlertMsg::CloseScreen() {
    if (engine::GameObject* root = screenRoot.Get()) {
        engine::Destroy(*root);
    }
}
