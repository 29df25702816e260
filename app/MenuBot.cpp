#include "app/MenuBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/match/HudButtonListener.h"
#include "game/menus/PowerShopMenu.h"
#include "game/menus/RateDialogListener.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/ShopCatalog.h"

namespace {

// The main menu's button towards the wanted mode, unlocking it on the way.
std::string ModeButton(GameMode wanted) {
    if (wanted == GameMode::Challenges) {
        return "ChallengesBtn";
    }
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

// Whether the bot is after a versus match now: versus itself, or the versus win that opens the
// knockout.
bool WantsVersus(GameMode wanted) {
    return wanted == GameMode::VSMode || ModeButton(wanted) == "VSModeBtn";
}

}  // namespace

std::vector<std::string> MenuBot::WayOn(MenuState state, GameMode wanted) {
    switch (state) {
        case MenuState::MainMenu:
            // The side screens once each, as a new player looks around ("once:"), then on to
            // the mode wanted.
            return {"once:SettingBtn", "once:PlayerProfileBtn", "once:ShopBtn", ModeButton(wanted)};
        case MenuState::SettingsMenu:
            return {"BackBtn"};
        case MenuState::PlayerProfileMenu:
            return {"DoneBtn"};
        case MenuState::ShopMenu:
            return {"once:WatchBtn", "BackBtn"};
        case MenuState::PowerShopMenu:
            // Its cards first (ShopStep), then on to the match.
            return {"PlayBtn"};
        case MenuState::TeamSelectionMenu:
            // Play once a flag is chosen; until then the first flag.
            return {"PlayBtn", "FlagBtn_0"};
        case MenuState::KOAlertMsg:
            return {"ResumeBtn"};
        case MenuState::KnockoutMenu:
            return {"ContinueBtn"};  // the final alert; the bracket itself leads on alone
        case MenuState::VSModeMenu:
            // The end of the tutorial opens the versus search: a player after something else
            // goes home from it.
            if (!WantsVersus(wanted)) {
                return {"BackBtn", "CloseBtn"};
            }
            // The coins alert, when the stake cannot be paid: an ad for coins once, then home.
            return {"once:WatchBtn", "CloseBtn"};
        case MenuState::PauseMenu:
            // The restart of a match plays the tutorial while it is not completed.
            if (wanted == GameMode::Tutorial && !GameConstants::GetPlayedTutorial()) {
                return {"RestartBtn"};
            }
            return {};
        case MenuState::VSModeSummary:
            return {"RematchBtn", "ContinueBtn"};
        case MenuState::MatchEndMenu:
        case MenuState::LoseSummaryMenu:
            if (wanted == GameMode::Challenges) {
                // On to the next challenge, or the same one again after three failed tries.
                return {"AdButton", "NextBtn", "RetryBtn", "HomeBtn"};
            }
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
        if (state == MenuState::GamePlay && session.gameMode == GameMode::Tutorial) {
            ++tutorialsStarted_;  // on the way, not one of the matches asked for
        } else if (state == MenuState::GamePlay) {
            ++matchesStarted_;
            versusMatches_ += session.gameMode == GameMode::VSMode ? 1 : 0;
        }
        if (state == MenuState::VSModeMenu) {
            tappedOnce_.erase("WatchBtn");  // each visit's alert is worth one try
        }
        shown_ = state;
        onScreen_ = 0;
        askedForAd_ = false;
        shopTaps_ = 0;
        shopGaveUp_ = false;
    }
    const bool result = state == MenuState::MatchEndMenu || state == MenuState::LoseSummaryMenu;
    const GameMode mode = session.gameMode;
    seriesPlayed_ =
        seriesPlayed_ || (state == MenuState::VSModeSummary && mode == GameMode::VSMode);
    if (modeWanted == GameMode::Challenges) {
        // The whole set: it stops on the result screen of the final match won.
        done_ = done_ || (result && GameConstants::GetChallengeNo() == 8);
    } else if (modeWanted == GameMode::Tutorial) {
        // Home again with the tutorial completed.
        done_ = done_ || (state == MenuState::MainMenu && GameConstants::GetPlayedTutorial());
    } else if (modeWanted == GameMode::Knockout) {
        done_ = done_ || (result && mode == GameMode::Knockout);
    } else if (modeWanted == GameMode::VSMode) {
        // Series after series until the versus matches wanted are played, then home.
        done_ = done_ ||
                (seriesPlayed_ && state == MenuState::MainMenu && versusMatches_ >= matchesWanted);
    } else if (result && matchesStarted_ >= matchesWanted) {
        done_ = true;
    }
    if (state == MenuState::GamePlay) {
        PauseForTutorial();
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
    if (state == MenuState::PowerShopMenu && ShopStep()) {
        onScreen_ = 0;
        return;
    }
    // The button a person would look for, among those showing now.
    for (const std::string& way : WayOn(state, modeWanted)) {
        if (way == "RematchBtn" && modeWanted == GameMode::VSMode &&
            versusMatches_ >= matchesWanted) {
            continue;  // enough versus matches: the series ends here
        }
        if (way == "AdButton" && askedForAd_) {
            continue;  // one try: no fill leaves the offer there, and the bot goes on
        }
        const bool once = way.rfind("once:", 0) == 0;
        const std::string name = once ? way.substr(5) : way;
        if (once && tappedOnce_.count(name) != 0) {
            continue;
        }
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name && button->interactable() && ui->Tap(*button)) {
                onScreen_ = 0;  // one tap per look
                askedForAd_ = askedForAd_ || name == "AdButton";
                if (once) {
                    tappedOnce_.insert(name);
                }
                return;
            }
        }
    }
}

// A player after the tutorial in a match of another mode: its pause menu's restart leads there.
void MenuBot::PauseForTutorial() {
    const GameSession& session = GameSession::Current();
    if (modeWanted != GameMode::Tutorial || session.gameMode == GameMode::Tutorial ||
        GameConstants::GetPlayedTutorial()) {
        return;
    }
    onScreen_ += engine::Time::unscaledDeltaTime();
    const HudButtonListener* hud = HudButtonListener::instance();
    const engine::GameObject* pause = hud != nullptr ? hud->pauseBtn.Get() : nullptr;
    if (onScreen_ < kMatchLook || pause == nullptr || !pause->activeInHierarchy()) {
        return;
    }
    if (TapNamed("PauseBtn")) {
        onScreen_ = 0;
    }
}

// A person in the shop: an alert in the way is closed; then, holder by holder, the first card
// it can have (cards owned from before, an ad card, one its coins pay for) goes in, one tap a
// look; a locked holder's ad is tried once a visit. True while it still had something to do.
bool MenuBot::ShopStep() {
    PowerShopMenu* shop = engine::Engine::Current().FindObjectOfType<PowerShopMenu>();
    if (shop == nullptr || !shop->screen) {
        return false;
    }
    if (engine::GameObject* alert = shop->alertMsg.Get(); alert != nullptr && alert->activeSelf()) {
        shopGaveUp_ = true;  // refused (coins short, holders full): it plays with what it has
        return TapNamed("CloseBtn");
    }
    if (shopGaveUp_ || shopTaps_ >= kShopTapsPerVisit) {
        return false;
    }
    if (!askedForAd_ && !GameConstants::GetSlot1Unlocked() && TapNamed("Slot1Lock")) {
        askedForAd_ = true;
        ++shopTaps_;
        return true;
    }
    if (!shop->HasEmptySlot()) {
        return false;
    }
    const ShopCatalog& prices = ShopCatalog::Shared();
    const int coins = GameConstants::GetCoins();
    for (int p = 0; p < PowerShopMenu::kPowers; ++p) {
        bool held = false;
        for (int h = 0; h < PowerShopMenu::kHolders; ++h) {
            held = held || shop->HolderPower(h) == p;
        }
        const ShopCatalog::PowerCard& card = prices.Power(p);
        const bool mayHave = shop->OwnedUnplaced(p) || card.rewardedAd || card.price <= coins;
        if (held || !mayHave) {
            continue;
        }
        if (TapNamed(("Card" + std::to_string(p)).c_str())) {
            ++shopTaps_;
            return true;
        }
    }
    return false;
}
