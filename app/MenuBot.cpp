#include "app/MenuBot.h"

#include "app/SeatKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdController.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/menus/CustomizationMenu.h"
#include "game/menus/FreeTryPowerCard.h"
#include "game/menus/PlayerProfileListner.h"
#include "game/menus/PowerShopMenu.h"
#include "game/menus/RateDialogListener.h"
#include "game/menus/StadiumSelectionListner.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/SeatAssignment.h"
#include "game/state/ShopCatalog.h"

namespace {
// A finger of its own: over a match (pause, free card) the match bot may still hold the stick
// and the buttons with three others.
constexpr int kFinger = engine::UISystem::kBotPointer + 3;
}  // namespace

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
            return {"once:SettingBtn", "once:PlayerProfileBtn", "once:ShopBtn",
                    "once:CustomizationBtn", ModeButton(wanted)};
        case MenuState::CustomizationMenu:
            return {"BackBtn"};  // after CardsStep
        case MenuState::SettingsMenu:
            return {"BackBtn"};
        case MenuState::PlayerProfileMenu:
            return {"DoneBtn"};
        case MenuState::ShopMenu:
            return {"BackBtn"};  // after CoinShopStep
        case MenuState::FreeTryCardMenu:
            return {"NoThanksBtn"};  // after FreeTryStep, when no ad came
        case MenuState::TwoPlayerJoin:
            return {"PlayBtn"};  // once both have joined (JoinStep)
        case MenuState::PowerShopMenu:
            // Its cards first (ShopStep), then on to the match.
            return {"PlayBtn"};
        case MenuState::TeamSelectionMenu:
            // Play once a flag is chosen; until then the first flag.
            return {"PlayBtn", "FlagBtn_0"};
        case MenuState::StadiumMenu:
            // One stadium tried a visit ("Stadium": the next of the three, paid with an ad, or
            // at once when it is the one kept); no ad to pay with: no thanks.
            return {"Stadium", "NoThanksBtn"};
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
            return {"FreeCardBtn", "ResumeBtn"};  // it pauses only for the free card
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
        if (button->gameObject().name() == name && button->interactable() &&
            ui->Tap(*button, kFinger)) {
            return true;
        }
    }
    return false;
}

bool MenuBot::FindNamed(const char* name) const {
    for (engine::Button* button : engine::Engine::Current().FindObjectsOfType<engine::Button>()) {
        if (button->gameObject().name() == name && button->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool MenuBot::HandleOverlays() {
    engine::Engine& engine = engine::Engine::Current();
    const auto standing = [](const engine::Component* c) {
        return c != nullptr && c->gameObject().activeInHierarchy() && !c->IsDestroying();
    };
    HouseAdCreative* ad = ad_.Get();
    if (!standing(ad)) {
        ad = engine.FindObjectOfType<HouseAdCreative>();
        ad_ = ad;
    }
    RateDialogListener* dialog = dialog_.Get();
    if (!standing(dialog)) {
        dialog = engine.FindObjectOfType<RateDialogListener>();
        dialog_ = dialog;
    }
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
        // Back from a screen over the match is the same match.
        const bool overMatch = shown_ == MenuState::PauseMenu ||
                               shown_ == MenuState::VSModePauseMenu ||
                               shown_ == MenuState::FreeTryCardMenu;
        if (state == MenuState::GamePlay && !overMatch && session.gameMode == GameMode::Tutorial) {
            ++tutorialsStarted_;  // on the way, not one of the matches asked for
        } else if (state == MenuState::GamePlay && !overMatch) {
            ++matchesStarted_;
            versusMatches_ += session.gameMode == GameMode::VSMode ? 1 : 0;
            cardsTrip_ = coinsTrip_ = freeCardTried_ = false;
            inPlay_ = 0;
        }
        if (state == MenuState::VSModeMenu) {
            tappedOnce_.erase("WatchBtn");  // each visit's alert is worth one try
        }
        shown_ = state;
        onScreen_ = 0;
        askedForAd_ = false;
        adWait_ = 0;
        shopTaps_ = 0;
        shopGaveUp_ = false;
        coinBuys_ = 0;
        packAds_ = 0;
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
    } else if (twoPlayerWanted) {
        done_ = done_ || (matchesStarted_ >= matchesWanted && state == MenuState::MainMenu);
    } else if (result && matchesStarted_ >= matchesWanted) {
        done_ = true;
    }
    if (state == MenuState::GamePlay) {
        // The tutorial's summary: read, then Continue, as a person would.
        if (session.gameMode == GameMode::Tutorial && FindNamed("TutorialDoneBtn")) {
            onScreen_ += engine::Time::unscaledDeltaTime();
            if (onScreen_ >= lookTime && TapNamed("TutorialDoneBtn")) {
                onScreen_ = 0;
            }
            return;
        }
        PauseForTutorial();
        if (!done_ && modeWanted != GameMode::Tutorial) {
            FreeCardStep();
        }
        return;
    }
    if (!done_ && gaveUp_.empty() && session.versusRefusedOffline > 0 && WantsVersus(modeWanted)) {
        gaveUp_ = "versus cannot be played without a network (NO INTERNET)";
    }
    if (done_ || !gaveUp_.empty()) {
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
    const bool stepped = (state == MenuState::MainMenu && SideTrip()) ||
                         (state == MenuState::CustomizationMenu && CardsStep()) ||
                         (state == MenuState::ShopMenu && CoinShopStep()) ||
                         (state == MenuState::FreeTryCardMenu && FreeTryStep());
    if (stepped) {
        onScreen_ = 0;
        return;
    }
    if (state == MenuState::PowerShopMenu && ShopStep()) {
        onScreen_ = 0;
        return;
    }
    if (state == MenuState::StadiumMenu) {
        // An ad asked for is waited for, as a person would, before no thanks is considered.
        const auto* stadiums =
            engine::Engine::Current().FindObjectOfType<StadiumSelectionListner>();
        if (stadiums != nullptr && stadiums->waitingForAd() && adWait_ < kAdPatience) {
            adWait_ += engine::Time::unscaledDeltaTime();
            return;
        }
    }
    if (state == MenuState::PlayerProfileMenu && NameStep()) {
        onScreen_ = 0;
        return;
    }
    if (state == MenuState::TwoPlayerJoin && JoinStep()) {
        onScreen_ = 0;
        return;
    }
    const std::vector<std::string> ways = twoPlayerWanted && state == MenuState::MainMenu
                                              ? std::vector<std::string>{"TwoPlayersBtn"}
                                              : WayOn(state, modeWanted);
    // The button a person would look for, among those showing now.
    for (const std::string& way : ways) {
        if (way == "RematchBtn" && modeWanted == GameMode::VSMode &&
            versusMatches_ >= matchesWanted) {
            continue;  // enough versus matches: the series ends here
        }
        if ((way == "AdButton" || way == "Stadium") && askedForAd_) {
            continue;  // one try: no fill leaves the offer there, and the bot goes on
        }
        const bool once = way.rfind("once:", 0) == 0;
        std::string name = once ? way.substr(5) : way;
        if (way == "Stadium") {
            name = "StadiumBtn_" + std::to_string(stadiumVisits_ % 3);
        }
        if (once && tappedOnce_.count(name) != 0) {
            continue;
        }
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name && button->interactable() &&
                ui->Tap(*button, kFinger)) {
                onScreen_ = 0;  // one tap per look
                if (way == "Stadium") {
                    ++stadiumVisits_;
                }
                askedForAd_ = askedForAd_ || name == "AdButton" || way == "Stadium";
                if (once) {
                    tappedOnce_.insert(name);
                }
                return;
            }
        }
    }
}

// Two people at the join screen, one look each: the left half's shoot key, then the right's.
// The press goes the way a window's key does: into the input state, then the seats' reader.
bool MenuBot::JoinStep() {
    SeatAssignment& seats = GameSession::Current().Own<SeatAssignment>();
    if (seats.Full()) {
        return false;
    }
    const char* key = seats.Device(1).kind == SeatDevice::Kind::None ? "f" : "k";
    // A frame of input of its own (headless runs start none): only this key went down.
    engine::Input::NewFrame();
    engine::Input::SetKey(key, true);
    SeatKeys().Join(seats);
    engine::Input::SetKey(key, false);
    return true;
}

// A person with no keyboard of their own names the profile once: the ABC button opens the
// screen's keyboard, DEL clears the old name, the keys type the new one, DONE closes it; one
// key a look. True while it still had something to do.
bool MenuBot::NameStep() {
    if (named_) {
        return false;
    }
    PlayerProfileListner* profile =
        engine::Engine::Current().FindObjectOfType<PlayerProfileListner>();
    ScreenKeyboard* keys = profile != nullptr ? profile->keyboard.Get() : nullptr;
    engine::UISystem* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    if (keys == nullptr || ui == nullptr || !profile->nameInput) {
        named_ = true;  // a profile without the keyboard: nothing to type on
        return false;
    }
    if (!keys->isOpen()) {
        named_ = !TapNamed("KeyboardBtn");
        return !named_;
    }
    static constexpr const char* kName[] = {"B", "CASE", "o", "t", "DONE"};
    const char* next = nullptr;
    if (nameKeys_ == 0 && !profile->nameInput->text().empty()) {
        next = "DEL";
    } else if (nameKeys_ < static_cast<int>(std::size(kName))) {
        next = kName[nameKeys_++];
    }
    engine::Button* key = next != nullptr ? keys->Key(next) : nullptr;
    if (key == nullptr || !ui->Tap(*key)) {
        keys->Close();
        named_ = true;
        return false;
    }
    named_ = std::string_view(next) == "DONE";
    return true;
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
// look; a locked holder's ad is tried once a visit. It buys one card for coins a visit, saving
// the rest for the characters. True while it still had something to do.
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
        const bool forCoins = !shop->OwnedUnplaced(p) && !card.rewardedAd;
        const bool mayHave = !forCoins || (coinBuys_ == 0 && card.price <= coins);
        if (held || !mayHave) {
            continue;
        }
        if (TapNamed(("Card" + std::to_string(p)).c_str())) {
            ++shopTaps_;
            coinBuys_ += forCoins ? 1 : 0;
            return true;
        }
    }
    return false;
}

// A person at the character cards: the first locked character its coins pay for is tapped and
// bought, one a visit; then back. True while it still had something to do.
bool MenuBot::CardsStep() {
    CustomizationMenu* menu = engine::Engine::Current().FindObjectOfType<CustomizationMenu>();
    if (menu == nullptr || !menu->screen || shopTaps_ >= 2) {
        return false;
    }
    const int coins = GameConstants::GetCoins();
    const int chosen = menu->selectedIndex;
    engine::GameObject* panel = menu->buyBtn.Get();
    if (panel != nullptr && panel->activeSelf() &&
        menu->CardState(chosen) == CustomizationMenu::MyState::LOCK &&
        menu->playerCardBtn[static_cast<std::size_t>(chosen)].cardPrice <= coins) {
        shopTaps_ = 2;
        return TapNamed("BuyBtn");
    }
    for (int i = 0; i < menu->CardCount(); ++i) {
        if (menu->CardState(i) == CustomizationMenu::MyState::LOCK &&
            menu->playerCardBtn[static_cast<std::size_t>(i)].cardPrice <= coins &&
            TapNamed(("Card" + std::to_string(i)).c_str())) {
            ++shopTaps_;
            return true;
        }
    }
    return false;
}

namespace {

// The cheapest character not yet open, or 0 when all are.
int NextCharacterPrice() {
    const ShopCatalog& prices = ShopCatalog::Shared();
    int cheapest = 0;
    for (int i = 1; i < static_cast<int>(Catalog::Shared().characters.size()); ++i) {
        const int price = prices.CharacterAt(i).price;
        if (!GameConstants::GetPlayerCard(i) && (cheapest == 0 || price < cheapest)) {
            cheapest = price;
        }
    }
    return cheapest;
}

}  // namespace

bool MenuBot::SideTrip() {
    const int next = NextCharacterPrice();
    if (next == 0) {
        return false;
    }
    const int coins = GameConstants::GetCoins();
    if (!cardsTrip_ && coins >= next && TapNamed("CustomizationBtn")) {
        cardsTrip_ = true;
        tappedOnce_.insert("CustomizationBtn");
        return true;
    }
    if (!coinsTrip_ && coins < next && AdController::instance() != nullptr && TapNamed("ShopBtn")) {
        coinsTrip_ = true;
        tappedOnce_.insert("ShopBtn");
        return true;
    }
    return false;
}

bool MenuBot::CoinShopStep() {
    // One ad a visit: rewarded ads are paced, so the small pack pays on every second visit.
    if (packAds_ >= 1) {
        return false;
    }
    engine::Engine& engine = engine::Engine::Current();
    auto* ui = engine.GetSystem<engine::UISystem>();
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
        const engine::Transform* parent = button->gameObject().transform().parent();
        if (button->gameObject().name() == "WatchBtn" && parent != nullptr &&
            parent->gameObject().name() == "Pack2" && button->interactable() &&
            ui->Tap(*button, kFinger)) {
            ++packAds_;
            return true;
        }
    }
    return false;
}

bool MenuBot::FreeCardStep() {
    const GameLogic* match = GameLogic::instance();
    if (freeCardTried_ || match == nullptr || match->phase() != GameLogic::Phase::Playing) {
        return false;
    }
    inPlay_ += engine::Time::unscaledDeltaTime();
    constexpr float kAfterKickOff = 12;
    if (inPlay_ < kAfterKickOff || !FreeTryPowerCard::Offered()) {
        return false;
    }
    freeCardTried_ = true;
    engine::Engine& engine = engine::Engine::Current();
    auto* ui = engine.GetSystem<engine::UISystem>();
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
        if (button->gameObject().name() == "PauseBtn" && button->interactable() &&
            ui->Tap(*button, kFinger)) {
            return true;
        }
    }
    return false;
}

bool MenuBot::FreeTryStep() {
    FreeTryPowerCard* offer = engine::Engine::Current().FindObjectOfType<FreeTryPowerCard>();
    if (offer == nullptr || askedForAd_) {
        return false;
    }
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    for (int p = 0; p < FreeTryPowerCard::kPowers; ++p) {
        engine::GameObject* card = offer->powerCardBtn[static_cast<std::size_t>(p)].Get();
        engine::Button* button = card != nullptr ? card->GetComponent<engine::Button>() : nullptr;
        if (offer->OnOffer(p) && button != nullptr && ui->Tap(*button, kFinger)) {
            askedForAd_ = true;
            return true;
        }
    }
    return false;
}
