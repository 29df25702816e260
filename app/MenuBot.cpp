#include "app/MenuBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/menus/RateDialogListener.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/state/GameSession.h"

std::vector<std::string> MenuBot::WayOn(MenuState state) {
    switch (state) {
        case MenuState::MainMenu:
            // The settings once, as a new player looks around, then on to a match.
            return {"SettingBtn", "PlayBtn"};
        case MenuState::SettingsMenu:
            return {"BackBtn"};
        case MenuState::MatchEndMenu:
        case MenuState::LoseSummaryMenu:
            // A rewarded offer first (it shows only where the screen has one), then home, or on
            // to the next challenge.
            return {"AdButton", "HomeBtn", "NextBtn"};
        default:
            return {};
    }
}

void MenuBot::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

bool MenuBot::TapNamed(const char* name) {
    engine::Engine& engine = engine::Engine::Current();
    auto* ui = engine.GetSystem<engine::UISystem>();
    if (ui == nullptr) {
        return false;
    }
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
        if (button->gameObject().name() == name && button->interactable() && ui->Tap(*button)) {
            return true;
        }
    }
    return false;
}

bool MenuBot::HandleOverlays() {
    engine::Engine& engine = engine::Engine::Current();
    HouseAdCreative* ad = engine.FindObjectOfType<HouseAdCreative>();
    RateDialogListener* dialog = engine.FindObjectOfType<RateDialogListener>();
    if (ad == nullptr && dialog == nullptr) {
        onOverlay_ = 0;
        return false;
    }
    onOverlay_ += engine::Time::unscaledDeltaTime();
    if (onOverlay_ < lookTime) {
        return true;
    }
    if (ad != nullptr) {
        // A rewarded ad is watched to its reward before it is closed.
        if (ad->rewardSeconds > 0 && !ad->rewardEarned()) {
            return true;
        }
        if (TapNamed("AdCloseBtn")) {
            rewardedWatched_ += ad->rewardSeconds > 0 ? 1 : 0;
            ++adsClosed_;
            onOverlay_ = 0;
        }
        return true;
    }
    if (TapNamed("LaterBtn")) {
        onOverlay_ = 0;
    }
    return true;
}

void MenuBot::Update() {
    if (HandleOverlays()) {
        return;
    }
    const GameSession& session = GameSession::Current();
    const MenuState state = session.currentState;
    if (state != shown_) {
        if (state == MenuState::GamePlay) {
            ++matchesStarted_;
        }
        shown_ = state;
        onScreen_ = 0;
        askedForAd_ = false;
    }
    const bool result = state == MenuState::MatchEndMenu || state == MenuState::LoseSummaryMenu;
    if (result && matchesStarted_ >= matchesWanted) {
        done_ = true;
    }
    if (done_ || state == MenuState::GamePlay) {
        return;
    }
    onScreen_ += engine::Time::unscaledDeltaTime();
    if (onScreen_ < lookTime) {
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    auto* ui = engine.GetSystem<engine::UISystem>();
    if (ui == nullptr) {
        return;
    }
    // The button a person would look for, among those showing now.
    for (const std::string& name : WayOn(state)) {
        if (name == "AdButton" && askedForAd_) {
            continue;  // one try: no fill leaves the offer there, and the bot goes on
        }
        if (name == "SettingBtn" && settingsSeen_) {
            continue;
        }
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name && button->interactable() && ui->Tap(*button)) {
                onScreen_ = 0;  // one tap per look
                askedForAd_ = askedForAd_ || name == "AdButton";
                settingsSeen_ = settingsSeen_ || name == "SettingBtn";
                return;
            }
        }
    }
}
