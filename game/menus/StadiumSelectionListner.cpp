/*
 * Lets the player pick a stadium, with a rewarded ad as the price of a change, and then opens the
 * screen that fits the game mode. Awake fills the cards from the catalogue and marks the saved
 * choice. A tap stores selectedStadiumIndex and either goes straight to Choose or waits for the
 * ad, whose reward comes back through OnCompleteRW to the same Choose. Choose saves, marks and
 * calls LoadGame, which destroys this screen once the next menu has loaded. From then on leaving_
 * makes late taps and rewards do nothing.
 */
#include "game/menus/StadiumSelectionListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

constexpr engine::Colour kChosen{1, 0.82f, 0.25f, 1};
constexpr engine::Colour kNotChosen{1, 1, 1, 1};
// A versus player short of this many coins, or a first challenge, is spared the interstitial.
constexpr int kVersusCoinsForInterstitial = 200;

void Report(GameAnalytics::State state) {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendStadiumMenuAnalysis(state);
    }
}

// Scales the three colour channels and keeps the alpha: a green of 0.4 with s = 0.85 becomes 0.34.
engine::Colour Darker(engine::Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

}  // namespace

const char* StadiumSelectionListner::TimeLabel(int stadium) {
    const Catalog& catalog = Catalog::Shared();
    // An index outside the catalogue gives an empty label instead of reading past the list.
    if (stadium < 0 || stadium >= static_cast<int>(catalog.stadiums.size())) {
        return "";
    }
    switch (catalog.stadiums[static_cast<std::size_t>(stadium)].timeOfDay()) {
        case TimeOfDay::Evening:
            return "EVENING";
        case TimeOfDay::Night:
            return "NIGHT, FLOODLIT";
        // Day leaves the switch for the return below, which also serves as the answer for a value
        // with no case.
        case TimeOfDay::Day:
            break;
    }
    return "AFTERNOON SUN";
}

void StadiumSelectionListner::Awake() {
    const engine::Ref<StadiumSelectionListner> self(this);
    ScreenLayout::Handlers handlers;
    for (int i = 0; i < kStadiums; ++i) {
        handlers.Add("OnClick_Stadium" + std::to_string(i), [self, i] {
            if (StadiumSelectionListner* live = self.Get()) {
                live->OnClick_StadiumBtn(i);
            }
        });
    }
    handlers.Add("OnClick_NoThanks", this, &StadiumSelectionListner::OnClick_NoThanks);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    if (const auto pos = ScreenLayout::Find(screen, "AlertPos")) {
        alertPos = pos->transform();
    }
    const Catalog& catalog = Catalog::Shared();
    for (int i = 0; i < kStadiums; ++i) {
        const std::string path = "Stadiums/StadiumBtn_" + std::to_string(i);
        // The card is kept even when the catalogue has no stadium for it, so marking and button
        // locking still reach it; only the filling below is skipped.
        buttons[static_cast<std::size_t>(i)] = ScreenLayout::Find(screen, path);
        if (i >= static_cast<int>(catalog.stadiums.size())) {
            continue;
        }
        const StadiumEntry& stadium = catalog.stadiums[static_cast<std::size_t>(i)];
        if (engine::Image* picture =
                ScreenLayout::Find<engine::Image>(screen, path + "/Picture").Get()) {
            // The card's own picture, in the stadium's grass, stand and sky at its hour.
            auto texture = std::make_shared<engine::Texture>();
            texture->name = "Stadium " + stadium.name;
            texture->pattern = "stadium";
            // A stadium with a single grass colour gets its second stripe from a darker shade of
            // the first. grass must hold at least one colour, as its first entry is read without a
            // check.
            const engine::Colour grass2 =
                stadium.grass.size() > 1 ? stadium.grass[1] : Darker(stadium.grass[0], 0.85f);
            // The order matters to whatever draws the pattern: two grass stripes, then the stand,
            // then the sky.
            texture->colours = {stadium.grass[0], grass2, stadium.stand, stadium.sky};
            texture->glyph = TimeOfDayName(stadium.timeOfDay());
            picture->sprite =
                std::make_shared<engine::Sprite>(engine::Sprite{stadium.name, texture});
        }
        if (engine::Text* name = ScreenLayout::Find<engine::Text>(screen, path + "/Name").Get()) {
            name->text = stadium.name;
        }
        if (engine::Text* time = ScreenLayout::Find<engine::Text>(screen, path + "/Time").Get()) {
            time->text = TimeLabel(i);
        }
    }
    MarkChosen(GameConstants::GetSelectedStadium());
    auto& request = gameObject().AddComponent<RewardedAdRequest>();
    request.onReward = [self] {
        if (StadiumSelectionListner* live = self.Get()) {
            live->OnCompleteRW();
        }
    };
    request.onNoAd = [self] {
        if (StadiumSelectionListner* live = self.Get()) {
            live->OnRWFail();
        }
    };
    request_ = request;
}

bool StadiumSelectionListner::waitingForAd() const {
    const RewardedAdRequest* request = request_.Get();
    return request != nullptr && request->asking();
}

void StadiumSelectionListner::OnEnable() {
    Report(GameAnalytics::State::shown);
}

// Brings frame, tick and price label of each card into line with index. An index that matches no
// card, such as -1, leaves them all unchosen.
void StadiumSelectionListner::MarkChosen(int index) {
    for (int i = 0; i < kStadiums; ++i) {
        engine::GameObject* card = buttons[static_cast<std::size_t>(i)].Get();
        if (card == nullptr) {
            continue;
        }
        const bool chosen = i == index;
        if (engine::Image* frame = card->GetComponent<engine::Image>()) {
            frame->color = chosen ? kChosen : kNotChosen;
        }
        if (engine::Transform* tick = card->transform().Find("Tick")) {
            tick->gameObject().SetActive(chosen);
        }
        // The stadium already paid for is played again without an ad.
        if (engine::Text* price =
                ScreenLayout::Find<engine::Text>(
                    screen, "Stadiums/StadiumBtn_" + std::to_string(i) + "/Price/Label")
                    .Get()) {
            price->text = chosen ? "YOURS: PLAY" : "WATCH AD";
        }
    }
}

void StadiumSelectionListner::OnClick_StadiumBtn(int index) {
    // Nothing is done once the screen is leaving, and the range check keeps the index within the
    // cards.
    if (leaving_ || index < 0 || index >= kStadiums) {
        return;
    }
    GameSFX::PlayerButtonSound();
    Report(GameAnalytics::State::clicked);
    selectedStadiumIndex = index;
    // The saved stadium costs no ad, and without an ad framework there is none to watch, so both
    // cases choose at once.
    if (index == GameConstants::GetSelectedStadium() || AdController::instance() == nullptr) {
        Choose(index);
        return;
    }
    // The buttons go off before the ad is asked for. In the other order, a refusal that came back
    // during Ask would turn them on through OnRWFail, only for them to be turned off again.
    TurnOFFButtons();
    if (RewardedAdRequest* request = request_.Get()) {
        request->Ask();
    }
    // Game time: a second in which a second tap cannot ask for a second ad.
    Invoke(&StadiumSelectionListner::TurnONButtons, kButtonsOffSeconds);
}

void StadiumSelectionListner::OnCompleteRW() {
    // A reward may arrive after the screen has begun to leave, or with no card tapped; in both
    // cases there is nothing to choose.
    if (leaving_ || selectedStadiumIndex < 0) {
        return;
    }
    Report(GameAnalytics::State::successfull);
    Choose(selectedStadiumIndex);
}

void StadiumSelectionListner::Choose(int index) {
    GameConstants::SetSelectedStadium(index);
    MarkChosen(index);
    LoadGame();
}

void StadiumSelectionListner::OnClick_NoThanks() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    Report(GameAnalytics::State::closed);
    const GameSession& session = GameSession::Current();
    LoadGame();
    if (AdController* ads = AdController::instance()) {
        // In versus mode 199 coins spare the player and 200 do not; in the challenges only number
        // 0 is spared. The other modes get no exemption.
        const bool spared =
            (session.gameMode == GameMode::VSMode &&
             GameConstants::GetCoins() < kVersusCoinsForInterstitial) ||
            (session.gameMode == GameMode::Challenges && GameConstants::GetChallengeNo() == 0);
        if (!spared) {
            ads->ShowAd(AdController::AdType::INTERSTITIAL);
        }
    }
    // -1 matches no card, so on the next visit none is marked as chosen, and with an ad framework
    // each card costs an ad again.
    GameConstants::SetSelectedStadium(-1);
}

void StadiumSelectionListner::OnRWFail() {
    if (PluginCallbacksManager* toasts = PluginCallbacksManager::instance()) {
        toasts->ShowToast(alertPos.Get(), "No Video Ad Available");
    }
    // Gives the cards back at once when there is no ad, without waiting for the timed call set up
    // in OnClick_StadiumBtn.
    TurnONButtons();
}

// Turns the game mode into the next menu: versus and knockout have their own, while a match, a
// challenge or an unlisted mode goes to the loading screen.
void StadiumSelectionListner::LoadGame() {
    MenuState next;
    switch (GameSession::Current().gameMode) {
        case GameMode::VSMode:
            next = MenuState::VSModeMenu;
            break;
        case GameMode::Knockout:
            if (GameAnalytics* analytics = GameAnalytics::instance()) {
                analytics->SendMathcAnalysis(GameAnalytics::MatchType::knockout_mode,
                                             GameAnalytics::GameState::started);
            }
            next = MenuState::KnockoutMenu;
            break;
        case GameMode::Tutorial:
            // In the tutorial mode no menu is loaded, so the screen stays and leaving_ remains
            // false.
            return;
        case GameMode::Match:
        case GameMode::Challenges:
        default:
            next = MenuState::LoadingMenu;
            break;
    }
    // leaving_ is set only after a successful load; if the menu cannot be loaded, this screen
    // stays and still answers taps.
    if (MenuManager::LoadMenu(next)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}

// Reached by the timer and by OnRWFail, in either order or both; setting the buttons on twice
// changes nothing. Empty card slots and cards without a Button are skipped.
void StadiumSelectionListner::TurnONButtons() {
    for (const auto& b : buttons) {
        if (engine::GameObject* o = b.Get()) {
            if (engine::Button* button = o->GetComponent<engine::Button>()) {
                button->SetInteractable(true);
            }
        }
    }
}

void StadiumSelectionListner::TurnOFFButtons() {
    for (const auto& b : buttons) {
        if (engine::GameObject* o = b.Get()) {
            if (engine::Button* button = o->GetComponent<engine::Button>()) {
                button->SetInteractable(false);
            }
        }
    }
}
