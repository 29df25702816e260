/*
 * Trades one unheld power card for a rewarded ad while a match stands still. Awake builds the
 * layout, attaches the ad request and hides the held cards. A tap notes the power in askedFor_ and
 * asks for an ad, and the request answers through OnCompleteRW or OnFailRW. A reward stores the
 * power, tells the match and closes the screen, while a failure clears the note and leaves the
 * offer open. Once Close has raised leaving_, taps and rewards are refused.
 */
#include "game/menus/FreeTryPowerCard.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/match/GameLogic.h"
#include "game/match/MatchEvents.h"
#include "game/match/PowerCardManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PauseMenuListner.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The cards' grid: at most five a row, rows centred in the card area.
constexpr int kPerRow = 5;
// From one card to the next is 236 + 24 = 260 across and 250 + 26 = 276 down. A full row of five
// is 5 * 236 + 4 * 24 = 1276 wide.
constexpr float kCardW = 236, kCardH = 250, kGapX = 24, kGapY = 26;

std::string PowerName(int power) {
    return PlayerProfile::PowerNameOf(power);
}

engine::SpriteRef PowerImage(int power) {
    return PlayerProfile::PowerImageOf(power);
}

void Analysis(GameAnalytics::State state) {
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendFreeCardMenuAnalysis(state);
    }
}

}  // namespace

// The engine test comes first because the search further down goes through Engine::Current().
bool FreeTryPowerCard::Offered() {
    if (!engine::Engine::HasCurrent() || AdController::instance() == nullptr) {
        return false;
    }
    const GameMode mode = GameSession::Current().gameMode;
    // Versus runs on behind its pause; the tutorial and the challenges deal their own cards.
    if (mode != GameMode::Match && mode != GameMode::Knockout) {
        return false;
    }
    const GameLogic* match = GameLogic::instance();
    const PowerCardManager* cards = engine::Engine::Current().FindObjectOfType<PowerCardManager>();
    // freeCardTaken is read from the match's card manager because this component is destroyed at
    // each close and could not remember it for the next pause.
    return match != nullptr && match->phase() != GameLogic::Phase::Over && cards != nullptr &&
           !cards->freeCardTaken;
}

void FreeTryPowerCard::Awake() {
    // A failed build returns before powerCardBtn is filled, so OnOffer then answers false for
    // every power and no ad request is attached.
    if (!BuildScreen()) {
        return;  // the builder said why
    }
    request_ = RewardedAdRequest::Attach(*this, &FreeTryPowerCard::OnCompleteRW,
                                         &FreeTryPowerCard::OnFailRW);
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendMenusAnalysis(GameAnalytics::MenuState::freetry_card_menu);
    }
    Analysis(GameAnalytics::State::shown);
    // The offer never repeats a power the first two holders carry.
    for (const int held : {GameConstants::GetAtPower0(), GameConstants::GetAtPower1()}) {
        // A holder's value outside 0 to 8 has no card here, and the range check keeps it from
        // indexing the array.
        if (held >= 0 && held < kPowers) {
            if (GameObject* card = powerCardBtn[static_cast<std::size_t>(held)].Get()) {
                card->SetActive(false);
            }
        }
    }
    // This has to follow the hiding above, because only cards that are still active get a place.
    ArrangeCards();
}

bool FreeTryPowerCard::BuildScreen() {
    ScreenLayout::Handlers handlers;
    const Ref<FreeTryPowerCard> self(this);
    for (int p = 0; p < kPowers; ++p) {
        // Each handler carries its own p and a reference rather than a bare pointer, so a tap that
        // comes when the component is gone does nothing.
        handlers.Add("OnClick_Card" + std::to_string(p), [self, p] {
            if (FreeTryPowerCard* live = self.Get()) {
                live->OnClickPowerCard(p);
            }
        });
    }
    handlers.Add("OnClick_NoThanks", this, &FreeTryPowerCard::OnClick_NoThanks);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return false;
    }
    screen->transform().SetParent(&transform(), false);
    for (int p = 0; p < kPowers; ++p) {
        const std::string at = "Panel/Cards/Card" + std::to_string(p);
        // A card whose reference is empty counts as not on offer, both in ArrangeCards and in
        // OnOffer.
        powerCardBtn[static_cast<std::size_t>(p)] = ScreenLayout::Find(screen, at);
        if (engine::Image* icon = ScreenLayout::Find<engine::Image>(screen, at + "/Icon").Get()) {
            icon->sprite = PowerImage(p);
        }
        if (engine::Text* name = ScreenLayout::Find<engine::Text>(screen, at + "/Name").Get()) {
            name->text = PowerName(p);
        }
    }
    if (const Ref<GameObject> pos = ScreenLayout::Find(screen, "Panel/ToastPos")) {
        toastPos = pos->transform();
    }
    return true;
}

void FreeTryPowerCard::ArrangeCards() {
    std::vector<GameObject*> shown;
    for (const Ref<GameObject>& card : powerCardBtn) {
        if (GameObject* c = card.Get(); c != nullptr && c->activeSelf()) {
            shown.push_back(c);
        }
    }
    const int count = static_cast<int>(shown.size());
    // Rounds up: 7 cards give (7 + 4) / 5 = 2 rows, and none give 4 / 5 = 0 rows with the loop
    // below skipped.
    const int rows = (count + kPerRow - 1) / kPerRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / kPerRow;
        // Every row but the last is full. With 7 cards row 0 has 5 and row 1 has 7 - 5 = 2, and
        // each row is centred on its own number.
        const int inRow = row + 1 < rows ? kPerRow : count - row * kPerRow;
        const int column = i % kPerRow;
        // Offsets run evenly to both sides of the centre: a row of two lands at -0.5 * 260 = -130
        // and 130, a row of five from -520 to 520.
        const float x =
            (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (kCardW + kGapX);
        // Two rows land at -138 and 138, and a single row at 0.
        const float y =
            (static_cast<float>(row) - static_cast<float>(rows - 1) / 2) * (kCardH + kGapY);
        engine::RectTransform::Of(*shown[static_cast<std::size_t>(i)])
            .SetFixed(engine::Anchor::Center, {kCardW, kCardH}, {x, y});
    }
}

// The range check comes before the array is indexed, and it also turns away the -1 that askedFor_
// holds when no ad is out.
bool FreeTryPowerCard::OnOffer(int powerIndex) const {
    if (powerIndex < 0 || powerIndex >= kPowers) {
        return false;
    }
    const GameObject* card = powerCardBtn[static_cast<std::size_t>(powerIndex)].Get();
    return card != nullptr && card->activeSelf();
}

void FreeTryPowerCard::OnClickPowerCard(int powerIndex) {
    RewardedAdRequest* request = request_.Get();
    // While an ad is out, the card it pays for stays the one asked for.
    if (leaving_ || !OnOffer(powerIndex) || (request != nullptr && request->asking())) {
        return;
    }
    GameSFX::PlayerButtonSound();
    Analysis(GameAnalytics::State::clicked);
    selectedIndex = powerIndex;
    // Set before Ask, so that an outcome delivered during that call would already find its power.
    askedFor_ = powerIndex;
    if (request != nullptr) {
        request->Ask();
    }
}

void FreeTryPowerCard::OnCompleteRW() {
    const int power = askedFor_;
    // Cleared before any check, so a second completion for the same ad finds -1, fails OnOffer and
    // gives nothing.
    askedFor_ = -1;
    if (leaving_ || !OnOffer(power)) {
        return;  // nothing was asked for: nothing is given
    }
    Analysis(GameAnalytics::State::successfull);
    const bool kept = GameConstants::WriteTogether([power] {
        GameConstants::SetAtPower2(power);
        GameConstants::SetMySelectedPower(kHolder, power);
    });
    if (!kept) {
        // The card is lent for this match only, so it still comes; a restart will not bring it.
        engine::Log::Warning("free card: the third holder could not be saved");
    }
    if (MatchEvents* match = MatchEvents::Of()) {
        // The match hears of the card before Close sets it running again.
        match->freeCardSelected.Raise(power);
    }
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendPowerCardAnalysis(PowerName(power), GameAnalytics::CardBuyType::ad);
    }
    GameSession::Current().purchaseMade.Raise("free card " + PowerName(power) +
                                              " rewarded ad -> this match");
    Close();
}

void FreeTryPowerCard::OnFailRW() {
    // A completion that came after this failure would find -1 and give nothing. The cards stay up,
    // so the player may tap again or decline.
    askedFor_ = -1;
    if (PluginCallbacksManager* toasts = PluginCallbacksManager::instance()) {
        toasts->ShowToast(toastPos.Get(), kNoAdText);
    }
}

void FreeTryPowerCard::OnClick_NoThanks() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    Analysis(GameAnalytics::State::closed);
    Close();
}

void FreeTryPowerCard::Close() {
    // Raised first, so that a tap or reward reaching this object before it is gone is turned away.
    leaving_ = true;
    PauseMenuListner::ResumeMatch();
    engine::Destroy(gameObject());
}
