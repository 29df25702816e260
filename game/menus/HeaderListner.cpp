/*
 * Runs the bar above the screens: its coin figure, its buttons and the back key. Awake builds the
 * layout and wires the keys, and OnEnable and OnDisable join and leave the session's coin event
 * and the menu manager's change event. Each menu change resets the bar to a common look and then
 * applies what the new state alters, while each coin event starts a count from the figure shown to
 * the saved balance. Button presses go through Open, which swaps the current screen for another,
 * or leave the match altogether.
 */
#include "game/menus/HeaderListner.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PauseMenuListner.h"
#include "game/modes/MatchEndListner.h"
#include "game/presentation/ButtonFocus.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenKeyboard.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// Keep leaves whatever Reset has just set, which is coins and plus shown and the buttons hidden.
enum class Show : signed char { Keep, On, Off };

// What each state changes after the reset: the coin display, the plus beside it, the back
// button. The power shop and the match have conditions of their own (OnMenuChange).
struct StateLook {
    MenuState state;
    Show coinBase, coinPlus, back;
};
// A state without a row keeps the look Reset gives. ShopMenu, for example, leaves the coins shown,
// hides the plus and shows the back button.
constexpr StateLook kLooks[] = {
    {MenuState::LoadingMenu, Show::Off, Show::Keep, Show::Keep},
    {MenuState::VSModeMenu, Show::On, Show::Off, Show::On},
    {MenuState::StadiumMenu, Show::On, Show::Off, Show::On},
    {MenuState::SettingsMenu, Show::Keep, Show::Keep, Show::On},
    {MenuState::CustomizationMenu, Show::Keep, Show::Keep, Show::On},
    {MenuState::ShopMenu, Show::Keep, Show::Off, Show::On},
    {MenuState::PauseMenu, Show::Off, Show::Keep, Show::Keep},
    {MenuState::KnockoutMenu, Show::Off, Show::Keep, Show::Keep},
    {MenuState::VSModePauseMenu, Show::Off, Show::Keep, Show::Keep},
    {MenuState::FreeTryCardMenu, Show::Off, Show::Keep, Show::Keep},
    {MenuState::MatchEndMenu, Show::On, Show::Off, Show::Keep},
    {MenuState::VSModeSummary, Show::On, Show::Off, Show::Keep},
    {MenuState::PlayerProfileMenu, Show::Off, Show::Keep, Show::On},
    {MenuState::TeamSelectionMenu, Show::Keep, Show::Off, Show::On},
    {MenuState::GamePlay, Show::Off, Show::Keep, Show::Keep},
};

void Apply(const engine::Ref<engine::GameObject>& object, Show show) {
    if (show != Show::Keep) {
        engine::SetActive(object, show == Show::On);
    }
}

// When the session has no screenExists function set, every state is taken to have a screen.
bool Exists(MenuState state) {
    const GameSession& session = GameSession::Current();
    return !session.screenExists || session.screenExists(state);
}

}  // namespace

engine::Ref<engine::Transform> HeaderListner::CoinDisplayPos() {
    return GameSession::Current().coinDisplay;
}

void HeaderListner::Awake() {
    BuildScreen();
    ButtonFocus& keys = gameObject().AddComponent<ButtonFocus>();
    // The tries run from the innermost thing to the outermost, and each one that acts ends the
    // press. If none applies, the key does nothing.
    keys.onBack = [this] {
        if (ScreenKeyboard::CloseOpen()) {
            return;  // back out of the keyboard first, not out of the screen
        }
        // Tested in the hierarchy, so a back button under a hidden parent does not count as shown.
        if (engine::GameObject* back = backBtn.Get();
            back != nullptr && back->activeInHierarchy()) {
            OnClick_BackBtn();
            return;
        }
        if (MatchEndListner* result = GameSession::Current().Instance<MatchEndListner>()) {
            result->OnClick_Back();  // a result screen has no back: its home is the way out
            return;
        }
        // A screen with a back button of its own (the join screen of a match of two) goes
        // back by it, as a tap would.
        if (engine::Button* own = OwnBackButton()) {
            if (engine::UISystem* ui = engine::Engine::Current().GetSystem<engine::UISystem>()) {
                ui->Tap(*own);
            }
        }
    };
    focus = &keys;
}

// Returns null when there is no menu manager, no current screen, or no "BackBtn" that both has a
// Button and is visible.
engine::Button* HeaderListner::OwnBackButton() const {
    MenuManager* menus = MenuManager::instance();
    engine::GameObject* current = menus != nullptr ? menus->currentScreen.Get() : nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    // The screen's layout is the first child of its controller's object.
    for (int i = 0; i < current->transform().childCount(); ++i) {
        if (engine::Transform* back = current->transform().GetChild(i)->Find("BackBtn")) {
            engine::Button* button = back->gameObject().GetComponent<engine::Button>();
            if (button != nullptr && back->gameObject().activeInHierarchy()) {
                return button;
            }
        }
    }
    return nullptr;
}

// Has to run again on each menu change, since the roots name the screen object that was current at
// the time. Without a menu manager an empty reference takes the screen's place.
void HeaderListner::FollowCurrentScreen() {
    if (ButtonFocus* keys = focus.Get()) {
        MenuManager* menus = MenuManager::instance();
        // The screen first: the first move lands on its first button, not on the header's.
        keys->roots = {menus != nullptr ? menus->currentScreen : engine::Ref<engine::GameObject>{},
                       screen};
    }
}

void HeaderListner::BuildScreen() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_BackBtn", this, &HeaderListner::OnClick_BackBtn)
        .Add("OnClick_SettingBtn", this, &HeaderListner::OnClick_SettingBtn)
        .Add("OnClick_ShopBtn", this, &HeaderListner::OnClick_ShopBtn)
        .Add("OnClick_PauseBtn", this, &HeaderListner::OnClick_PauseBtn)
        .Add("OnClick_PlayerProfileBtn", this, &HeaderListner::OnClick_PlayerProfileBtn);
    // The handlers must all be registered before this, since Build takes them to connect the
    // layout's buttons.
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (engine::GameObject* built = screen.Get()) {
        built->transform().SetParent(&transform(), false);
    }
    settingBtn = ScreenLayout::Find(screen, "SettingBtn");
    backBtn = ScreenLayout::Find(screen, "BackBtn");
    storeBtn = ScreenLayout::Find(screen, "StoreBtn");
    pauseBtn = ScreenLayout::Find(screen, "PauseBtn");
    playerProfileBtn = ScreenLayout::Find(screen, "PlayerProfileBtn");
    // The plus hangs on the coin display: a screen that hides the coins hides it too, never
    // leaving a lone "+" beside nothing.
    coinPlus = ScreenLayout::Find(screen, "CoinBase/CoinPlus");
    coinBase = ScreenLayout::Find(screen, "CoinBase");
    coins = ScreenLayout::Find<engine::Text>(screen, "CoinBase/Coins");
    comingSoonPopup = ScreenLayout::Find(screen, "SoonPopup");
}

void HeaderListner::OnEnable() {
    GameSession& session = GameSession::Current();
    if (engine::GameObject* base = coinBase.Get()) {
        // The session holds a single coin target, so the header enabled last is the one coin
        // rewards fly to.
        session.coinDisplay = &base->transform();
    }
    // In a match the header keeps the buttons it was made with.
    if (session.currentState != MenuState::GamePlay) {
        Reset();
    }
    // Set at once rather than counted. This also gives shownCoins_ the starting point of the next
    // count.
    ShowCoins(GameConstants::GetCoins());
    session.coinsAdded.Add(this, &HeaderListner::UpdateCoins);
    // The challenges teach the game: no banner there, over their screens or their team choice.
    if (AdController* ads = AdController::instance();
        ads != nullptr && session.gameMode != GameMode::Challenges) {
        ads->ShowBannerAd();
    }
    if (MenuManager* menus = MenuManager::instance()) {
        menus->menuChanged.Add(this, &HeaderListner::OnMenuChange);
    }
    FollowCurrentScreen();
}

void HeaderListner::OnDisable() {
    GameSession& session = GameSession::Current();
    session.coinsAdded.Remove(this, &HeaderListner::UpdateCoins);
    if (MenuManager* menus = MenuManager::instance()) {
        menus->menuChanged.Remove(this, &HeaderListner::OnMenuChange);
    }
    // Lets go of the shared coin target only if it is still this header's, so another header that
    // has claimed it since keeps it.
    if (engine::GameObject* base = coinBase.Get();
        base != nullptr && session.coinDisplay.Get() == &base->transform()) {
        session.coinDisplay.Reset();
    }
    // A count cut short by the header going away ends on the balance.
    StopCoroutine(counting_);
    ShowCoins(GameConstants::GetCoins());
}

// The profile button and the coin base may be absent, so they are not among the five that must
// exist. Where one of the five is missing the bar stays as it is.
void HeaderListner::Reset() {
    if (!settingBtn || !backBtn || !storeBtn || !coinPlus || !pauseBtn) {
        return;
    }
    for (const auto* button : {&settingBtn, &backBtn, &storeBtn, &pauseBtn, &playerProfileBtn}) {
        engine::SetActive(*button, false);
    }
    engine::SetActive(coinPlus, true);
    engine::SetActive(coinBase, true);
}

// The order matters: Reset wipes the last state's look, the table then sets the new one, and the
// conditions at the end override both.
void HeaderListner::OnMenuChange(MenuState state) {
    FollowCurrentScreen();
    Reset();
    // A banner asked for on the main menu stays up when the challenges are chosen there.
    // (The menu manager hides it over a match itself.)
    if (AdController* ads = AdController::instance();
        ads != nullptr && state != MenuState::GamePlay &&
        GameSession::Current().gameMode == GameMode::Challenges) {
        ads->HideBannerAd();
    }
    for (const StateLook& look : kLooks) {
        if (look.state == state) {
            Apply(coinBase, look.coinBase);
            Apply(coinPlus, look.coinPlus);
            Apply(backBtn, look.back);
        }
    }
    if (state == MenuState::PowerShopMenu) {
        // In the challenges the power shop has no back button until they are completed, so the
        // player cannot leave by it earlier. In other modes it is shown at once.
        if (GameSession::Current().gameMode != GameMode::Challenges ||
            GameConstants::GetChallengesCompleted()) {
            engine::SetActive(backBtn, true);
        }
        // Hides the plus that Reset has just shown, for as long as the power shop's tutorial is
        // not complete.
        if (!GameConstants::GetPowerShopTutrialComp()) {
            engine::SetActive(coinPlus, false);
        }
    } else if (state == MenuState::GamePlay) {
        engine::SetActive(playerProfileBtn, false);
    }
}

void HeaderListner::UpdateCoins() {
    const std::int64_t target = GameConstants::GetCoins();
    // The running count must stop first, or two routines would write to the same label in turn.
    // The new one sets out from the figure now shown, so a balance that changes in mid-count
    // causes no jump.
    StopCoroutine(counting_);
    if (!isActiveAndEnabled() || !gameObject().activeInHierarchy()) {
        ShowCoins(target);
        return;
    }
    counting_ = StartCoroutine(CountTo(target));
}

// Remembers the value even without a label, since CountTo starts from shownCoins_ and not from the
// text.
void HeaderListner::ShowCoins(std::int64_t value) {
    shownCoins_ = value;
    if (engine::Text* label = coins.Get()) {
        label->text = std::to_string(value);
    }
}

engine::Routine HeaderListner::CountTo(std::int64_t target) {
    const std::int64_t from = shownCoins_;
    const double start = engine::Time::unscaledTime();
    for (;;) {
        const double t = (engine::Time::unscaledTime() - start) / kCountSeconds;
        if (t >= 1) {
            break;
        }
        ShowCoins(from + std::llround(static_cast<double>(target - from) * t));
        co_await engine::NextFrame();
    }
    // Lands on the exact target, as the last step inside the loop falls short of t = 1.
    ShowCoins(target);
}

// The press is recorded as a side effect, so call this once per press. lastPressFrame_ starts at
// the largest value, which lets a press in frame 0 through.
bool HeaderListner::FirstPressThisFrame() {
    const std::uint64_t frame = engine::Time::frameCount();
    if (frame == lastPressFrame_) {
        return false;
    }
    lastPressFrame_ = frame;
    return true;
}

// The check for a screen comes before CleanMenus. The other way round, a state without one would
// cost the player the current screen and open nothing.
bool HeaderListner::Open(MenuState state) {
    if (!Exists(state)) {
        // While the pop-up is up a further press starts no second timer, so one showing is not cut
        // short by another's end.
        if (engine::GameObject* popup = comingSoonPopup.Get(); popup && !popup->activeSelf()) {
            popup->SetActive(true);
            StartCoroutine(HideAfter(comingSoonPopup, kPopupSeconds));
        }
        return false;
    }
    if (MenuManager* menus = MenuManager::instance()) {
        menus->CleanMenus();
    }
    return MenuManager::LoadMenu(state);
}

// The reference is taken by value because the routine goes on after its caller has returned. Real
// time lets the pop-up go away even while the game stands still.
engine::Routine HeaderListner::HideAfter(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    engine::SetActive(object, false);
}

void HeaderListner::OnClick_BackBtn() {
    if (!FirstPressThisFrame()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession& session = GameSession::Current();
    // With neither flag set, back leads out to the main menu or out of the match. With either one
    // set it returns to the previous state instead.
    if (!notFromMainMenu && !session.fromAlertMsg) {
        if (session.previousState == MenuState::GamePlay ||
            engine::Engine::Current().scenes().activeSceneName() == "Match") {
            // The screen was opened from a match (or over its result): back leaves the match.
            engine::Time::SetTimeScale(1);
            // The time scale goes back to 1 before the load, so that a scale changed during the
            // match does not carry over into the menus.
            engine::Engine::Current().scenes().LoadSceneAsync("Menus");
            return;
        }
        if (session.currentState == MenuState::StadiumMenu) {
            if (GameAnalytics* analytics = GameAnalytics::instance()) {
                analytics->SendStadiumMenuAnalysis(GameAnalytics::State::closed);
            }
        }
        Open(MenuState::MainMenu);
        return;
    }
    Open(session.previousState);
    // Both flags serve for one return only. Left set, they would send the next back press to the
    // previous state instead of the main menu.
    notFromMainMenu = false;
    session.fromAlertMsg = false;
}

void HeaderListner::OnClick_ShopBtn() {
    if (!FirstPressThisFrame()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // Read before Open, which may change the current state. The flag is then set only if the shop
    // did open, so a "COMING SOON" answer leaves the back button's route alone.
    const bool elsewhere = GameSession::Current().currentState != MenuState::MainMenu;
    if (Open(MenuState::ShopMenu) && elsewhere) {
        notFromMainMenu = true;
    }
}

void HeaderListner::OnClick_SettingBtn() {
    if (FirstPressThisFrame()) {
        GameSFX::PlayerButtonSound();
        Open(MenuState::SettingsMenu);
    }
}

void HeaderListner::OnClick_PlayerProfileBtn() {
    if (FirstPressThisFrame()) {
        GameSFX::PlayerButtonSound();
        Open(MenuState::PlayerProfileMenu);
    }
}

void HeaderListner::OnClick_PauseBtn() {
    // The session's state guards this button in place of the one-press-a-frame check, since
    // pausing does not go through Open.
    const MenuState now = GameSession::Current().currentState;
    // Either pause screen up already: a second press would stack another over it.
    if (now == MenuState::PauseMenu || now == MenuState::VSModePauseMenu) {
        return;
    }
    GameSFX::PlayerButtonSound();
    PauseMenuListner::PauseMatch();
}
