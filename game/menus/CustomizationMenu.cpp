/*
 * Runs the screen where characters are viewed, unlocked and chosen. Opening builds the layout,
 * pairs card i with character i, and shows the saved choice. Taps move selectedIndex; an open card
 * is saved as the playing one at once, while a locked one brings up the buy panel, which pays with
 * coins or asks for a rewarded ad. Both payments end in Unlock, which saves the whole purchase as
 * one group. The cards' look is derived from saved state by SetupCards, which also clears the
 * selection marks, so ShowChoice has to come after it.
 */
#include "game/menus/CustomizationMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"
#include "game/state/ShopCatalog.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Besides prices within reach, this colours the LOCKED status under the large picture, so a change
// shows in both places.
const engine::Colour kAffordable{1, 0.88f, 0.4f, 1};
const engine::Colour kTooDear{1, 0.42f, 0.42f, 1};
// Card faces: a locked card is dimmed, an open one drawn as it is.
const engine::Colour kLockedFace{0.55f, 0.58f, 0.68f, 1};
const engine::Colour kOpenFace{1, 1, 1, 1};
const engine::Colour kPlayingStatus{0.62f, 0.91f, 0.71f, 1};
constexpr int kBurstCoins = 6;

// A label the layout does not have is skipped, so a reduced layout still works.
void SetText(const Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

std::string CharacterName(int index) {
    const Catalog& c = Catalog::Shared();
    return index >= 0 && index < static_cast<int>(c.characters.size())
               ? c.characters[static_cast<std::size_t>(index)].name
               : "character " + std::to_string(index);
}

// Outside the catalog the result is an empty sprite reference.
engine::SpriteRef Portrait(int index) {
    const Catalog& c = Catalog::Shared();
    return index >= 0 && index < static_cast<int>(c.characters.size())
               ? c.characters[static_cast<std::size_t>(index)].portrait
               : engine::SpriteRef{};
}

// The profile picture goes with the character where the catalog has one for it.
bool HasAvatar(int index) {
    return index >= 0 && index < static_cast<int>(Catalog::Shared().avatars.size());
}

// Makes several writes, so it has to be called inside WriteTogether, as ApplyTheCard and Unlock
// do; otherwise the selected card and the player could be saved apart. A character with no avatar
// leaves the profile picture as it was.
void WriteChoice(int index) {
    GameConstants::SetSelectedCard(index);
    GameConstants::SetSelectedPlayerIndex(index);
    if (HasAvatar(index)) {
        GameConstants::SetPlayerProfileImage(index);
    }
}

}  // namespace

// ---------------------------------------------------------------- opening

void CustomizationMenu::Awake() {
    // Without a screen there are no cards, so CardCount() stays 0 and the click handlers return at
    // their range checks.
    if (!BuildScreen()) {
        return;  // the builder said why
    }
    request_ = RewardedAdRequest::Attach(*this, &CustomizationMenu::OnCompleteRWAd,
                                         &CustomizationMenu::ShowNoAdAlert);
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendMenusAnalysis(GameAnalytics::MenuState::customization_menu);
    }
    const int visits = GameConstants::GetCustomizationMenuCount() + 1;
    // Card 0 is marked open before SetupCards reads the saved cards, so a fresh profile has one
    // character to play. It is written again on each visit that gets this far, which does no harm.
    GameConstants::WriteTogether([visits] {
        GameConstants::SetCustomizationMenuCount(visits);
        GameConstants::SetPlayerCard(0, 1);
    });
    // The interstitial is asked for on even visits: the 2nd, the 4th, the 6th and so on.
    if (AdController* ads = AdController::instance(); ads != nullptr && visits % 2 == 0) {
        ads->ShowAd(AdController::AdType::INTERSTITIAL);
    }
    int chosen = GameConstants::GetSelectedCard();
    // The saved index can lie outside the cards, for example when the layout or catalog now holds
    // fewer of them. The first card is shown then, but the saved choice is not rewritten here.
    if (chosen < 0 || chosen >= CardCount()) {
        engine::Log::Warning("characters: no card " + std::to_string(chosen) +
                             "; showing the first");
        chosen = 0;
    }
    // The card that plays now is the one Done keeps, until another is tapped.
    selectedIndex = chosen;
    SetupCards();
    ShowChoice(chosen);
    engine::SetActive(buyBtn, false);
}

// Registers the click handlers by name, builds the layout with them, then looks up its nodes by
// path. Returns false just when the layout yields no screen; the nodes looked up afterwards may be
// absent, and their users check for that.
bool CustomizationMenu::BuildScreen() {
    // At least one card is built, even from an empty catalog, so that character 0 has a place.
    const int characters = std::max(1, static_cast<int>(Catalog::Shared().characters.size()));
    ScreenLayout::Handlers handlers;
    // The card handlers hold a reference that is looked up at the click, so a click after this
    // component is gone finds nothing. The index is captured by value, as the loop variable
    // changes.
    const Ref<CustomizationMenu> self(this);
    for (int i = 0; i < characters; ++i) {
        handlers.Add("OnClick_Card" + std::to_string(i), [self, i] {
            if (CustomizationMenu* live = self.Get()) {
                live->OnClick_PlayerCard(i);
            }
        });
    }
    handlers.Add("OnClick_Buy", this, &CustomizationMenu::OnClick_Buy)
        .Add("OnClick_Done", this, &CustomizationMenu::OnClick_Done);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return false;
    }
    screen->transform().SetParent(&transform(), false);
    const auto node = [this](const std::string& path) { return ScreenLayout::Find(screen, path); };
    const auto text = [this](const std::string& path) {
        return ScreenLayout::Find<engine::Text>(screen, path);
    };
    const auto image = [this](const std::string& path) {
        return ScreenLayout::Find<engine::Image>(screen, path);
    };
    const ShopCatalog& prices = ShopCatalog::Shared();
    for (int i = 0; i < characters; ++i) {
        const std::string at = "Grid/Card" + std::to_string(i);
        const Ref<GameObject> button = node(at);
        // Stopping at the first gap keeps position i in playerCardBtn equal to character i, which
        // the saved card indices depend on.
        if (!button) {
            break;  // the layout has fewer cards than the catalog characters
        }
        Card card;
        card.button = button;
        card.lock = node(at + "/Lock");
        card.selectedMark = node(at + "/Selected");
        card.playing = node(at + "/Playing");
        card.face = image(at);
        card.portrait = image(at + "/Portrait");
        card.name = text(at + "/Name");
        card.price = text(at + "/Lock/PriceTag/Label");
        // Price and ad count come from the shop catalog, while name and portrait come from the
        // character catalog; both use the same index.
        const ShopCatalog::Character& entry = prices.CharacterAt(i);
        card.cardPrice = entry.price;
        if (engine::Image* portrait = card.portrait.Get()) {
            portrait->sprite = Portrait(i);
        }
        SetText(card.name, CharacterName(i));
        SetText(card.price, std::to_string(entry.price));
        RewardAdBtn& counter = button->AddComponent<RewardAdBtn>();
        // The name tells the cards' counters apart, for instance "Character3", so changing the
        // prefix would lose track of ads already counted.
        counter.name = kAdCounterPrefix + std::to_string(i);
        // A shop entry that asks for 0 ads is raised to 1, so a card cannot open through the ad
        // path with none watched.
        counter.totalAdRequire = std::max(1, entry.adsRequired);
        counter.adCountText = text(at + "/Lock/Ads/Count");
        SetText(text(at + "/Lock/Ads/Total"),
                "/ " + std::to_string(counter.totalAdRequire) + " ADS");
        card.rewardAdBtn = counter;
        playerCardBtn.push_back(card);
    }
    buyBtn = node("BuyPanel");
    doneBtn = node("DoneBtn");
    previewPortrait = image("Preview/Portrait");
    previewName = text("Preview/Name");
    previewStatus = text("Preview/Status");
    playerCardBuyBtn.adCountText = text("BuyPanel/AdCount");
    playerCardBuyBtn.totalAdRequireText = text("BuyPanel/AdTotal");
    playerCardBuyBtn.coins = text("BuyPanel/BuyBtn/Label");
    playerCardBuyBtn.coinIcon = node("BuyPanel/BuyBtn/Coin");
    if (const Ref<GameObject> pos = node("AlertPos")) {
        alerPos = pos->transform();
    }
    return true;
}

// ---------------------------------------------------------------- what the screen shows

CustomizationMenu::MyState CustomizationMenu::CardState(int index) const {
    // An index outside the cards counts as locked.
    return index >= 0 && index < CardCount()
               ? playerCardBtn[static_cast<std::size_t>(index)].myState
               : MyState::LOCK;
}

// Brings all cards in line with the saved state: open or locked, playing, price colour and ad
// count. It must run after a write that changes any of these, because myState is a copy that the
// click handlers and ShowChoice go by.
void CustomizationMenu::SetupCards() {
    const int coins = GameConstants::GetCoins();
    const int playing = GameConstants::GetSelectedPlayer();
    for (int i = 0; i < CardCount(); ++i) {
        Card& card = playerCardBtn[static_cast<std::size_t>(i)];
        const bool open = GameConstants::GetPlayerCard(i);
        card.myState = open ? MyState::ON : MyState::LOCK;
        engine::SetActive(card.lock, !open);
        engine::SetActive(card.selectedMark, false);
        // A saved player whose card is not open gets no playing mark.
        engine::SetActive(card.playing, open && i == playing);
        if (engine::Image* face = card.face.Get()) {
            face->color = open ? kOpenFace : kLockedFace;
        }
        if (engine::Text* price = card.price.Get()) {
            // The price is compared with the balance read at the top, so its colour changes at the
            // next SetupCards and not when coins arrive.
            price->color = coins >= card.cardPrice ? kAffordable : kTooDear;
        }
        if (RewardAdBtn* counter = card.rewardAdBtn.Get()) {
            // A negative stored count is treated as 0.
            counter->SetMyAdCount(std::max(0, counter->GetAdCount()));
            counter->ShowCounts();
        }
    }
}

// Marks one card and fills the large picture from it. It does not clear the mark of the card
// before; that is done by SetupCards. An index outside the cards leaves the picture as it is.
void CustomizationMenu::ShowChoice(int index) {
    if (index < 0 || index >= CardCount()) {
        return;
    }
    const Card& card = playerCardBtn[static_cast<std::size_t>(index)];
    engine::SetActive(card.selectedMark, true);
    if (engine::Image* portrait = previewPortrait.Get()) {
        portrait->sprite = Portrait(index);
        portrait->color = card.myState == MyState::ON ? kOpenFace : kLockedFace;
    }
    SetText(previewName, CharacterName(index));
    const bool playing = GameConstants::GetSelectedPlayer() == index;
    // Locked is tested first, so a locked card reads LOCKED even if it is the saved player.
    SetText(previewStatus, card.myState == MyState::LOCK ? "LOCKED"
                           : playing                     ? "PLAYING"
                                                         : "TAP TO PLAY");
    if (engine::Text* status = previewStatus.Get()) {
        status->color = card.myState == MyState::LOCK ? kAffordable
                        : playing                     ? kPlayingStatus
                                                      : kOpenFace;
    }
    previousIndex = index;
}

// Changes the selection on screen without saving it; ApplyTheCard does the saving.
void CustomizationMenu::SelectCard(int index) {
    SetupCards();
    selectedIndex = index;
    ShowChoice(index);
}

void CustomizationMenu::UpdateInfo(const RewardAdBtn& rwBtn, const Card& card) {
    const int watched = std::max(0, rwBtn.GetAdCount());
    SetText(playerCardBuyBtn.adCountText, std::to_string(watched));
    SetText(playerCardBuyBtn.totalAdRequireText, "/ " + std::to_string(rwBtn.TotalAdRequire()));
    // Short of coins the button pays with an ad instead, and says so.
    const bool affordable = GameConstants::GetCoins() >= card.cardPrice;
    SetText(playerCardBuyBtn.coins,
            affordable ? "UNLOCK " + std::to_string(card.cardPrice) : std::string("WATCH AD"));
    engine::SetActive(playerCardBuyBtn.coinIcon, affordable);
}

// ---------------------------------------------------------------- cards

void CustomizationMenu::OnClick_PlayerCard(int index) {
    // Once the screen is on its way out, taps must not change the saved choice any more.
    if (index < 0 || index >= CardCount() || leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    Card& card = playerCardBtn[static_cast<std::size_t>(index)];
    switch (card.myState) {
        case MyState::ON:
            // The selection has to be set before ApplyTheCard, which reads selectedIndex and not
            // the tapped index.
            SelectCard(index);
            engine::SetActive(buyBtn, false);
            ApplyTheCard();
            break;
        case MyState::LOCK:
            // The locked card becomes the selection, so Buy knows which one is meant, but the
            // saved character stays the same.
            SelectCard(index);
            engine::SetActive(buyBtn, true);
            engine::SetActive(doneBtn, false);
            if (const RewardAdBtn* counter = card.rewardAdBtn.Get()) {
                UpdateInfo(*counter, card);
            }
            break;
    }
}

void CustomizationMenu::ApplyTheCard() {
    if (!GameConstants::GetPlayerCard(selectedIndex)) {
        return;  // a locked card never plays
    }
    const int index = selectedIndex;
    // When the save fails, the cards are redrawn from what is stored and the return skips
    // playerImageUpdate, so avatars do not switch to a character that was not kept.
    if (!GameConstants::WriteTogether([index] { WriteChoice(index); })) {
        engine::Log::Error("characters: the choice of " + CharacterName(index) + " was not saved");
        SetupCards();
        return;
    }
    SetupCards();
    ShowChoice(index);
    GameSession::Current().playerImageUpdate.Raise();
}

void CustomizationMenu::OnClick_Done() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // With a locked card selected this does nothing, and the character saved earlier goes on
    // playing.
    ApplyTheCard();
    if (MenuManager* menus = MenuManager::instance()) {
        menus->CleanMenus();
    }
    // leaving_ is set just when the main menu did load; if it did not, the screen stays and its
    // buttons still respond.
    if (MenuManager::LoadMenu(MenuState::MainMenu)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}

// Chooses the payment: coins if they suffice, then ads already watched in full, then a new ad.
// With a price of 500, 300 coins and 2 of 3 ads watched, it asks for the third ad.
void CustomizationMenu::OnClick_Buy() {
    if (leaving_ || selectedIndex < 0 || selectedIndex >= CardCount()) {
        return;
    }
    // lastBuyFrame_ starts at the largest value, so a press in frame 0 is not mistaken for a
    // repeat.
    const std::uint64_t frame = engine::Time::frameCount();
    if (frame == lastBuyFrame_) {
        return;  // a second press in the frame of the first buys nothing
    }
    lastBuyFrame_ = frame;
    Card& card = playerCardBtn[static_cast<std::size_t>(selectedIndex)];
    if (card.myState != MyState::LOCK) {
        return;
    }
    RewardAdBtn* counter = card.rewardAdBtn.Get();
    if (GameConstants::GetCoins() >= card.cardPrice) {
        Unlock(selectedIndex, false);
    } else if (counter != nullptr && counter->GetAdCount() >= counter->TotalAdRequire()) {
        // Every ad was watched already (an unlock the save refused before): no more ads.
        Unlock(selectedIndex, true);
    } else if (RewardedAdRequest* request = request_.Get()) {
        // The card is noted before Ask, so an outcome that came during the call would still find
        // it. It is kept apart from selectedIndex because another card may be tapped before the ad
        // ends.
        rewardAdBtn = card.rewardAdBtn;
        askedFor_ = selectedIndex;
        request->Ask();
    }
    GameSFX::PlayerButtonSound();
}

// Opens a card for coins or for watched ads and makes it the playing one. The index must already
// be checked by the caller, as it is used directly. Returns true once the purchase is saved, and
// false if the coins fall short or the save fails.
bool CustomizationMenu::Unlock(int index, bool onAd) {
    Card& card = playerCardBtn[static_cast<std::size_t>(index)];
    const int coins = GameConstants::GetCoins();
    // Ads replace the price entirely, so a card paid by ads passes the balance check even with 0
    // coins.
    const int price = onAd ? 0 : card.cardPrice;
    if (price > coins) {
        return false;
    }
    RewardAdBtn* counter = card.rewardAdBtn.Get();
    const std::string line =
        "buy character " + CharacterName(index) + " " +
        (onAd ? std::to_string(counter ? counter->TotalAdRequire() : 1) + " rewarded ads"
              : std::to_string(price) + " coins") +
        " -> unlocked";
    // Payment, card and choice share one group, so a failed save cannot take coins without opening
    // the card. With 800 coins and a price of 500, the balance written is 300; an ad unlock leaves
    // coins alone and resets the ad count to 0.
    const bool kept = GameConstants::WriteTogether([&] {
        // Told once kept, before the new balance is.
        engine::Prefs::Store().AfterCommit(
            [line] { GameSession::Current().purchaseMade.Raise(line); });
        if (price > 0) {
            GameConstants::SetCoins(coins - price);
        }
        if (onAd && counter != nullptr) {
            counter->SetAdCount(0);
        }
        GameConstants::SetPlayerCard(index, 1);
        WriteChoice(index);
    });
    // On failure the return comes before analytics, sound and events, so none of them reports a
    // purchase that was not kept.
    if (!kept) {
        engine::Log::Error("characters: the unlock of " + CharacterName(index) +
                           " was not saved; nothing was spent");
        SetupCards();
        return false;
    }
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendCharacterAnalysis(
            index, onAd ? GameAnalytics::CardBuyType::ad : GameAnalytics::CardBuyType::coins);
    }
    // An unlock by ads has a price of 0 here, so it plays neither the coin sound nor the burst.
    if (price > 0) {
        GameSFX::PlayCoinSound();
        if (RoyalCollectingController* burst = RoyalCollectingController::_instance()) {
            // The coins fly from the balance to the card bought.
            if (GameObject* button = card.button.Get()) {
                burst->popPosition = GameSession::Current().coinDisplay;
                burst->itemDisplayer = &button->transform();
            }
            burst->CollectItemByRewardedAd(kBurstCoins);
        }
    }
    engine::SetActive(buyBtn, false);
    // After an ad the card opened may differ from the one last tapped, so the selection moves to
    // it. SetupCards then refreshes myState before ShowChoice reads it.
    selectedIndex = index;
    SetupCards();
    ShowChoice(index);
    GameSession::Current().playerImageUpdate.Raise();
    return true;
}

// ---------------------------------------------------------------- ad outcomes

void CustomizationMenu::OnCompleteRWAd() {
    // The request is used up before anything is checked, so a second completion for the same ad
    // finds -1 and pays nothing.
    const int index = askedFor_;
    askedFor_ = -1;
    RewardAdBtn* counter = rewardAdBtn.Get();
    if (index < 0 || index >= CardCount() || counter == nullptr ||
        CardState(index) != MyState::LOCK) {
        return;  // nothing was asked for, or it is open already: nothing is paid
    }
    const int stored = std::max(0, counter->GetAdCount());
    // Held at the total: a damaged count cannot run past it.
    const int watched = stored >= counter->TotalAdRequire() ? stored : stored + 1;
    if (watched < counter->TotalAdRequire()) {
        counter->SetAdCount(watched);
        counter->SetMyAdCount(watched);
        counter->ShowCounts();
        UpdateInfo(*counter, playerCardBtn[static_cast<std::size_t>(index)]);
        return;
    }
    // Unlock resets the count inside its own group, so success needs no further write here.
    if (!Unlock(index, true)) {
        // Keep the ad watched, so the next Buy opens the card without another.
        counter->SetAdCount(watched);
        UpdateInfo(*counter, playerCardBtn[static_cast<std::size_t>(index)]);
    }
}

void CustomizationMenu::ShowNoAdAlert() {
    // The request is dropped along with the alert, so a reward reported later has no card to pay
    // for.
    askedFor_ = -1;
    if (PluginCallbacksManager* toasts = PluginCallbacksManager::instance()) {
        toasts->ShowToast(alerPos.Get(), kNoVideoText);
    }
}
