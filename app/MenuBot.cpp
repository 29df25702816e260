#include "app/MenuBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/menus/RateDialogListener.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// The main menu's button towards the wanted mode, unlocking it on the way.
std::string ModeButton(GameMode wanted) {
    if (wanted != GameMode::VSMode && wanted != GameMode::Knockout) {
        return "PlayBtn";
    }
    if (!GameConstants::GetChallengesCompleted()) {
        return "ChallengesBtn";
    }
    if (wanted == GameMode::Knockout && GameConstants::GetVSWinCount() > 0) {
        return "KnockoutBtn";
    }
    return "VSModeBtn";
}

}  // namespace

std::vector<std::string> MenuBot::WayOn(MenuState state, GameMode wanted) {
    switch (state) {
        case MenuState::MainMenu:
            return {ModeButton(wanted)};
        case MenuState::TeamSelectionMenu:
            // Play once a flag is chosen; until then the first flag.
            return {"PlayBtn", "FlagBtn_0"};
        case MenuState::KOAlertMsg:
            return {"ResumeBtn"};
        case MenuState::KnockoutMenu:
            return {"ContinueBtn"};  // the final alert; the bracket itself leads on alone
        case MenuState::VSModeMenu:
            return {"CloseBtn"};  // the coins alert, when the stake cannot be paid
        case MenuState::VSModeSummary:
            return {"RematchBtn", "ContinueBtn"};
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
    const GameMode mode = session.gameMode;
    seriesPlayed_ =
        seriesPlayed_ || (state == MenuState::VSModeSummary && mode == GameMode::VSMode);
    if (modeWanted == GameMode::Knockout) {
        done_ = done_ || (result && mode == GameMode::Knockout);
    } else if (modeWanted == GameMode::VSMode) {
        done_ = done_ || (seriesPlayed_ && state == MenuState::MainMenu);
    } else if (result && matchesStarted_ >= matchesWanted) {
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
    for (const std::string& name : WayOn(state, modeWanted)) {
        if (name == "AdButton" && askedForAd_) {
            continue;  // one try: no fill leaves the offer there, and the bot goes on
        }
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name && button->interactable() && ui->Tap(*button)) {
                onScreen_ = 0;  // one tap per look
                askedForAd_ = askedForAd_ || name == "AdButton";
                return;
            }
        }
    }
}
