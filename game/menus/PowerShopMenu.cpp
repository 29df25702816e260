/*
 * Builds the shop from its layout, then turns taps, drops and ad rewards into saved changes and
 * redraws from the result. Card taps and drops meet in AddingCardInHold, which picks the holder
 * and leaves the money, the cards and the save to Purchase; a card that needs an ad first waits in
 * ask_ and comes back through OnCompleteRW. held_ mirrors the saved holders and changes only after
 * a write was kept. Awake has to build the screen before it draws, and leaving_ shuts the controls
 * once another screen is on its way.
 */
#include "game/menus/PowerShopMenu.h"

#include <array>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/GameLogic.h"
#include "game/menus/CardDrag.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PowerShopTutorial.h"
#include "game/presentation/AlertMsg.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/RoyalCollectingController.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"
#include "game/state/ShopCatalog.h"

using engine::GameObject;
using engine::Ref;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
const engine::Colour kAffordable{1, 0.88f, 0.4f, 1};
const engine::Colour kTooDear{1, 0.42f, 0.42f, 1};
constexpr int kBurstCoins = 6;
constexpr const char* kFillHolderText = "TAP A CARD TO PUT IT IN AN EMPTY HOLDER";
// The description box's height, the card's, and the top of the screen the header takes.
constexpr float kDescHeight = 150, kCardHeight = 220, kClearOfHeader = 140;

// An empty Ref is passed over, so a label the layout leaves out loses its text and stops nothing
// else.
void SetText(const Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

void SetInteractable(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) {
        if (auto* button = o->GetComponent<engine::Button>()) {
            button->SetInteractable(on);
        }
    }
}

// With no screenExists function set, every screen counts as present; callers that need a definite
// yes must test the function as well, as Alert does.
bool Exists(MenuState state) {
    const GameSession& session = GameSession::Current();
    return !session.screenExists || session.screenExists(state);
}

std::string PowerName(int power) {
    return PlayerProfile::PowerNameOf(power);
}

engine::SpriteRef PowerImage(int power) {
    return PlayerProfile::PowerImageOf(power);
}

std::string PowerDescription(int power) {
    const Catalog& c = Catalog::Shared();
    // The limit is the catalog's own size, not kPowers: an index outside it, -1 included, gives an
    // empty text instead of a read past the vector.
    return power >= 0 && power < static_cast<int>(c.powers.size())
               ? c.powers[static_cast<std::size_t>(power)].description
               : std::string();
}

// The shop's record of a holder ("Power0".."Power3").
void RecordHolder(int holder, int power) {
    // The default case stands for holder 3, so callers must keep the index in 0..3: a larger or
    // negative one would overwrite that holder's record.
    switch (holder) {
        case 0:
            GameConstants::SetAtPower0(power);
            break;
        case 1:
            GameConstants::SetAtPower1(power);
            break;
        case 2:
            GameConstants::SetAtPower2(power);
            break;
        default:
            GameConstants::SetAtPower3(power);
            break;
    }
}

const ShopCatalog& Prices() {
    return ShopCatalog::Shared();
}

}  // namespace

// ---------------------------------------------------------------- opening

void PowerShopMenu::Awake() {
    // Leaving here keeps the saved holders as they were and rewardedAd_ empty, which the click
    // handlers test before they ask for an ad.
    if (!BuildScreen()) {
        return;  // the builder said why
    }
    RewardedAdRequest& ad = gameObject().AddComponent<RewardedAdRequest>();
    // The callbacks hold a Ref, not a bare this: an ad can end after the shop was destroyed, and
    // Get then gives null instead of a dangling pointer.
    const Ref<PowerShopMenu> self(this);
    ad.onReward = [self] {
        if (PowerShopMenu* live = self.Get()) {
            live->OnCompleteRW();
        }
    };
    ad.onNoAd = [self] {
        if (PowerShopMenu* live = self.Get()) {
            live->OnRWFail();
        }
    };
    rewardedAd_ = ad;
    if (SoundManager* sound = SoundManager::instance()) {
        if (engine::AudioSource* ambience = sound->ambienceSource.Get()) {
            ambience->Stop();
        }
    }
    // A replay opens the shop over the match's result: the holders it played with stay filled
    // from the cards still owned, so a replay is not a new start from empty holders.
    const GameSession& session = GameSession::Current();
    const bool replay = engine::Engine::Current().scenes().activeSceneName() == "Match" &&
                        (session.previousState == MenuState::MatchEndMenu ||
                         session.previousState == MenuState::LoseSummaryMenu);
    // Must be read before the group below, which overwrites these same records with -1; after it a
    // replay would find nothing to place again.
    const std::array<int, kHolders> played = {
        GameConstants::GetAtPower0(), GameConstants::GetAtPower1(), GameConstants::GetAtPower2(),
        GameConstants::GetAtPower3()};
    // Any other visit opens with empty holders: the match carries only what is placed now.
    GameConstants::WriteTogether([] {
        // Each holder has two saved records, the shop's and the one set by SetMySelectedPower.
        // They are cleared in one group here, and Purchase and RemoveCard also write them as a
        // pair, so the two agree.
        for (int h = 0; h < kHolders; ++h) {
            RecordHolder(h, -1);
            GameConstants::SetMySelectedPower(h, -1);
        }
    });
    SetupPowerCards();
    ShowLocks();
    if (replay) {
        for (int h = 0; h < kHolders; ++h) {
            const int power = played[static_cast<std::size_t>(h)];
            // OwnedUnplaced looks at held_, which Purchase fills as this loop runs, so a repeated
            // power is placed once. With {4, 4, -1, 7} and cards of both powers owned, 4 goes into
            // holder 0, the second 4 is refused, -1 fails the range test, and 7 returns to holder
            // 3 if that holder is open. A power whose cards are used up stays out.
            if (power >= 0 && power < kPowers && HolderOpen(h) && OwnedUnplaced(power)) {
                Purchase(power, h, false, false, false);  // an owned card, placed again
            }
        }
        SetupPowerCards();
    }
    // Purchase draws only the holder it fills, so this pass is what gives the empty ones their
    // empty look.
    for (int h = 0; h < kHolders; ++h) {
        ShowHolder(h);
    }
    if (!TutorialDone()) {
        gameObject().AddComponent<PowerShopTutorial>().shop = this;
    }
}

void PowerShopMenu::Start() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::power_shop_menu);
    SetupPowerCards();
}

bool PowerShopMenu::BuildScreen() {
    ScreenLayout::Handlers handlers;
    const Ref<PowerShopMenu> self(this);
    for (int p = 0; p < kPowers; ++p) {
        // p is captured by value, so each card's handler keeps its own number after the loop has
        // moved on.
        handlers.Add("OnClick_Card" + std::to_string(p), [self, p] {
            if (PowerShopMenu* live = self.Get()) {
                live->OnClick_PowerCard(p);
            }
        });
    }
    for (int h = 0; h < kHolders; ++h) {
        handlers.Add("OnClick_Holder" + std::to_string(h), [self, h] {
            if (PowerShopMenu* live = self.Get()) {
                // The sound belongs to the tap, not to RemoveCard, which stays silent when called
                // from elsewhere.
                GameSFX::PlayerButtonSound();
                live->RemoveCard(h);
            }
        });
    }
    for (int lock = 1; lock <= 2; ++lock) {
        handlers.Add("OnClick_UnlockSlot" + std::to_string(lock), [self, lock] {
            if (PowerShopMenu* live = self.Get()) {
                live->OnClick_UnlockSlot(lock);
            }
        });
    }
    handlers.Add("OnClick_PlayBtn", this, &PowerShopMenu::OnClick_PlayBtn);
    // The handlers are handed over here, so each control's handler has to be added before this
    // line.
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return false;
    }
    screen->transform().SetParent(&transform(), false);
    const auto node = [this](const std::string& path) { return ScreenLayout::Find(screen, path); };
    const auto text = [this](const std::string& path) {
        return ScreenLayout::Find<engine::Text>(screen, path);
    };
    backdrop = node("Backdrop");
    baseGrid = node("Grid");
    playBtn = node("PlayBtn");
    playThumb = node("PlayThumb");
    powerDecBox = node("PowerDesc");
    powerDescText = text("PowerDesc/Text");
    dragGhost = node("DragGhost");
    if (GameObject* grid = baseGrid.Get()) {
        // A press on a card that turns into a drag is handed up to the grid.
        grid->AddComponent<CardDrag>().shop = this;
    }
    for (int p = 0; p < kPowers; ++p) {
        const std::string at = "Grid/Card" + std::to_string(p);
        Card& c = powerCardBtn[static_cast<std::size_t>(p)];
        c.button = node(at);
        c.lock = node(at + "/Lock");
        c.marker = node(at + "/Marker");
        c.priceTag = node(at + "/PriceTag");
        c.price = text(at + "/PriceTag/Label");
        c.descAnchor = node(at + "/DescAnchor");
        c.amountBadge = node(at + "/Amount");
        c.amount = text(at + "/Amount/Label");
        c.name = text(at + "/Name");
        c.tutorialLock = node(at + "/TutorialLock");
        c.icon = ScreenLayout::Find<engine::Image>(screen, at + "/Icon");
        if (engine::Image* icon = c.icon.Get()) {
            icon->sprite = PowerImage(p);
        }
        SetText(c.name, PowerName(p));
        // The price text is written once, at build time; ShowCard later changes only its colour
        // and whether the tag is shown. A price that changed while the shop is open would be
        // charged but not displayed on the card.
        const ShopCatalog::PowerCard& price = Prices().Power(p);
        SetText(c.price, price.rewardedAd ? "1 AD" : std::to_string(price.price));
        engine::SetActive(node(at + "/PriceTag/Coin"), !price.rewardedAd);
        engine::SetActive(c.marker, price.rewardedAd);
    }
    for (int h = 0; h < kHolders; ++h) {
        const std::string at = "Holders/Holder" + std::to_string(h);
        Holder& holder = cardHolder[static_cast<std::size_t>(h)];
        holder.button = node(at);
        holder.card = node(at + "/Card");
        holder.empty = node(at + "/Empty");
        holder.name = text(at + "/Card/Name");
        holder.amount = text(at + "/Card/Amount");
        holder.icon = ScreenLayout::Find<engine::Image>(screen, at + "/Card/Icon");
    }
    // The layout and the click handlers count the locks from 1, the arrays from 0: index 0 is
    // Slot1Lock, reported as lock 1, and it covers holder 2.
    for (int lock = 0; lock < 2; ++lock) {
        const std::string at = "Holders/Slot" + std::to_string(lock + 1) + "Lock";
        slotLock[static_cast<std::size_t>(lock)] = node(at);
        if (GameObject* o = slotLock[static_cast<std::size_t>(lock)].Get()) {
            RewardAdBtn& counter = o->AddComponent<RewardAdBtn>();
            const ShopCatalog::HolderLock& entry =
                Prices().holderLocks[static_cast<std::size_t>(lock)];
            counter.name = entry.name;
            // UnlockHolder reads the number of ads required back from this counter, so the value
            // decides when the lock opens as well as what is displayed.
            counter.totalAdRequire = entry.adsRequired;
            counter.adCountText = text(at + "/AdCount");
            slotRwAdBtn[static_cast<std::size_t>(lock)] = counter;
            SetText(text(at + "/AdTotal"), "/ " + std::to_string(entry.adsRequired));
        }
    }
    alertMsg = node("Alert");
    if (GameObject* box = alertMsg.Get()) {
        // The box is switched on while AlertMsg is added and wired, then put back to the state the
        // layout gave it, so opening the shop does not pop up an empty alert.
        const bool shown = box->activeSelf();
        box->SetActive(true);
        AlertMsg& alert = box->AddComponent<AlertMsg>();
        alert.alertMsgTxt = text("Alert/Message");
        alert.exitBtn = node("Alert/CloseBtn");
        alert.storeBtn = node("Alert/StoreBtn");
        alert.screenRoot = gameObjectRef();
        box->SetActive(shown);
    }
    return true;
}

bool PowerShopMenu::TutorialDone() const {
    return GameConstants::GetPowerShopTutrialComp();
}

// ---------------------------------------------------------------- what the screen shows

int PowerShopMenu::HolderPower(int holder) const {
    // An index out of range answers -1, the same as an empty holder, so callers can't tell the two
    // apart.
    return holder >= 0 && holder < kHolders ? held_[static_cast<std::size_t>(holder)] : -1;
}

bool PowerShopMenu::HolderOpen(int holder) const {
    // The locks are read from the save on each call, not cached, so a holder is usable as soon as
    // its unlock is written. An index outside 0..3 counts as closed.
    switch (holder) {
        case 0:
        case 1:
            return true;
        case 2:
            return GameConstants::GetSlot1Unlocked();
        case 3:
            return GameConstants::GetSlot2Unlocked();
        default:
            return false;
    }
}

bool PowerShopMenu::OwnedUnplaced(int power) const {
    // A power already in a holder is never "unplaced", however many of its cards are owned. This
    // is what makes the next tap on it buy another card instead of filling a second holder with
    // the same power.
    for (const int p : held_) {
        if (p == power) {
            return false;
        }
    }
    return GameConstants::GetCardAmountAtIndex(power) > 0;
}

int PowerShopMenu::FirstFreeHolder() const {
    // The lowest index wins, and locked holders are skipped rather than ending the search: with
    // holders 0 and 1 filled, holder 2 locked and holder 3 open and empty, the answer is 3.
    for (int h = 0; h < kHolders; ++h) {
        if (held_[static_cast<std::size_t>(h)] == -1 && HolderOpen(h)) {
            return h;
        }
    }
    return -1;
}

bool PowerShopMenu::HasEmptySlot() const {
    return FirstFreeHolder() != -1;
}

void PowerShopMenu::SetupPowerCards() {
    for (int p = 0; p < kPowers; ++p) {
        ShowCard(p);
    }
    // This block only switches controls off. Nothing in the redraw switches the cards on again, so
    // the end of the tutorial has to go through TurnCardsInteraction.
    if (!TutorialDone()) {
        // Only the first card can be bought until the tutorial's first tap.
        for (int p = 1; p < kPowers; ++p) {
            SetInteractable(powerCardBtn[static_cast<std::size_t>(p)].button, false);
        }
        for (const Ref<GameObject>& lock : slotLock) {
            SetInteractable(lock, false);
        }
    }
}

void PowerShopMenu::ShowCard(int power) {
    Card& c = powerCardBtn[static_cast<std::size_t>(power)];
    const bool unlocked = GameConstants::GetUnlockedPowerIndex(power);
    engine::SetActive(c.lock, !unlocked);
    bool inFirstThree = false;
    for (int h = 0; h < 3; ++h) {
        inFirstThree = inFirstThree || held_[static_cast<std::size_t>(h)] == power;
    }
    c.state = !unlocked ? MyState::LOCK : inFirstThree ? MyState::SELECTED : MyState::ON;
    const int owned = GameConstants::GetCardAmountAtIndex(power);
    // The badge counts all owned cards, the price tag depends on placement. With 3 cards owned and
    // none placed, the badge reads 3 and the price is hidden; once the power is in a holder the
    // price returns, because the next tap buys a fourth.
    const bool free = OwnedUnplaced(power);
    engine::SetActive(c.amountBadge, owned > 0);
    SetText(c.amount, std::to_string(owned));
    // Owned cards waiting to be placed cost nothing, so their price is not shown.
    engine::SetActive(c.priceTag, !free);
    const ShopCatalog::PowerCard& price = Prices().Power(power);
    if (engine::Text* label = c.price.Get()) {
        // An ad card never shows as too dear, whatever the balance. For the others a balance equal
        // to the price is enough, which matches the test in Purchase.
        const bool affordable = price.rewardedAd || GameConstants::GetCoins() >= price.price;
        label->color = affordable ? kAffordable : kTooDear;
    }
}

void PowerShopMenu::ShowHolder(int holder) {
    const Holder& h = cardHolder[static_cast<std::size_t>(holder)];
    const int power = held_[static_cast<std::size_t>(holder)];
    engine::SetActive(h.card, power != -1);
    engine::SetActive(h.empty, power == -1);
    // The name, amount and icon of the last card stay in place under the hidden node; they are
    // rewritten before the node is of use again.
    if (power == -1) {
        return;
    }
    if (engine::Image* icon = h.icon.Get()) {
        icon->sprite = PowerImage(power);
    }
    SetText(h.name, PowerName(power));
    SetText(h.amount, engine::Str("x", GameConstants::GetCardAmountAtIndex(power)));
}

void PowerShopMenu::ShowLocks() {
    // Index 0 pairs slot 1 with the 3rd holder's ad count, index 1 pairs slot 2 with the 4th's.
    // The order must match slotLock and slotRwAdBtn, which share the index.
    const bool unlocked[2] = {GameConstants::GetSlot1Unlocked(), GameConstants::GetSlot2Unlocked()};
    const int counts[2] = {GameConstants::Get3rdSlotAdCount(), GameConstants::Get4thSlotAdCount()};
    for (std::size_t i = 0; i < 2; ++i) {
        // The locks open only by ads, so without an ad framework they stay shut.
        SetInteractable(slotLock[i], !unlocked[i] && TutorialDone() && AdController::instance());
        engine::SetActive(slotLock[i], !unlocked[i]);
        if (RewardAdBtn* counter = slotRwAdBtn[i].Get()) {
            counter->myAdCount = counts[i];
            counter->ShowCounts();
        }
    }
}

void PowerShopMenu::ShowDescription(int power) {
    GameObject* box = powerDecBox.Get();
    const Card& c = powerCardBtn[static_cast<std::size_t>(power)];
    if (box == nullptr) {
        return;
    }
    // A timer left from an earlier tap would otherwise close the new description early: a second
    // tap after 1.5 seconds would leave its text up for only half a second.
    StopCoroutine(descHide_);
    box->SetActive(false);
    if (GameObject* anchor = c.descAnchor.Get()) {
        const engine::Rect at = engine::RectTransform::Of(*anchor).WorldRect();
        // Above the card, kept on the screen.
        // Above the card, or below it where the header would cover it.
        const float above = at.y - kDescHeight;
        // With the anchor at y 300 the box would start at 150, clear of the 140 taken by the
        // header, and stays above. At y 280 it would start at 130, so it moves to 280 + 220 + 10 =
        // 510.
        const float y = above < kClearOfHeader ? at.y + kCardHeight + 10 : above;
        // Half the width of 440 is taken off to centre the box on the anchor's x, with 10 as the
        // least left margin: an anchor at x 100 gives -120, which becomes 10.
        engine::RectTransform::Of(*box).SetFixed(engine::Anchor::TopLeft, {440, kDescHeight},
                                                 {std::max(10.0f, at.x - 220), y});
    }
    const ShopCatalog::PowerCard& price = Prices().Power(power);
    SetText(powerDescText, PowerDescription(power) + "\n" +
                               (price.rewardedAd ? std::string("Price: one ad")
                                                 : "Price: " + std::to_string(price.price)));
    box->SetActive(true);
    descHide_ = StartCoroutine(HideDescription());
}

engine::Routine PowerShopMenu::HideDescription() {
    co_await engine::WaitForSeconds(kDescSeconds);
    engine::SetActive(powerDecBox, false);
}

// Does nothing when the layout has no alert box, so callers must not count on the user having seen
// the message.
void PowerShopMenu::Alert(const char* text, bool shopButtons) {
    GameObject* box = alertMsg.Get();
    if (box == nullptr) {
        return;
    }
    box->SetActive(true);
    if (AlertMsg* alert = box->GetComponent<AlertMsg>()) {
        // The buttons lead to the coin shop, so only where this build has one.
        alert->SetShopBtns(shopButtons && Exists(MenuState::ShopMenu) &&
                           GameSession::Current().screenExists != nullptr);
        alert->SetAlertMsg(text);
    }
}

// ---------------------------------------------------------------- cards

void PowerShopMenu::OnClick_PowerCard(int power) {
    if (power < 0 || power >= kPowers || leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    const std::uint64_t frame = engine::Time::frameCount();
    // DropCard shares this frame number, so a tap and a drop in one frame buy once between them.
    // The starting value UINT64_MAX lets the very first tap through. A skipped tap still raises
    // clickedCard at the end.
    if (frame != lastPurchaseFrame_) {
        lastPurchaseFrame_ = frame;
        selectedPowerIndex = power;
        SetupPowerCards();
        ShowDescription(power);
        const ShopCatalog::PowerCard& price = Prices().Power(power);
        // A power already held needs no empty holder, since its new card joins the same one.
        // Without this test a full set of holders would refuse more cards of a held ad power.
        bool held = false;
        for (const int p : held_) {
            held = held || p == power;
        }
        // A card still owned from earlier skips the ad and is simply placed. For a new one the
        // room is checked before the ad is asked for, so the user does not watch an ad for a card
        // that has nowhere to go.
        if (price.rewardedAd && !OwnedUnplaced(power)) {
            if (!held && !HasEmptySlot()) {
                Alert(kMaxCards, false);
            } else if (AdController::instance() != nullptr && rewardedAd_) {
                // ask_ is filled before Ask is called, because the outcome handlers read it and
                // would find nothing to pay for if the ad ended at once.
                ask_ = {Ask::For::Card, power, -1};
                rewardedAd_->Ask();
            } else {
                // No ad framework in this build: the card is handed out as if watched.
                AddingCardInHold(power, -1, true);
            }
        } else {
            AddingCardInHold(power, -1, false);
        }
    }
    clickedCard.Raise();
}

void PowerShopMenu::DropCard(int power, int holder) {
    if (power < 0 || power >= kPowers || holder < 0 || holder >= kHolders || leaving_) {
        return;
    }
    const std::uint64_t frame = engine::Time::frameCount();
    // Unlike a repeated tap, a drop in an already used frame ends here without raising
    // clickedCard.
    if (frame == lastPurchaseFrame_) {
        return;
    }
    lastPurchaseFrame_ = frame;
    GameSFX::PlayerButtonSound();
    selectedPowerIndex = power;
    const int occupant = held_[static_cast<std::size_t>(holder)];
    if (!HolderOpen(holder) || (occupant != -1 && occupant != power)) {
        // A drop on a locked or taken holder goes where a tap would.
        holder = -1;
    }
    const ShopCatalog::PowerCard& price = Prices().Power(power);
    if (price.rewardedAd && !OwnedUnplaced(power) && AdController::instance() != nullptr &&
        rewardedAd_) {
        ask_ = {Ask::For::Card, power, holder};
        rewardedAd_->Ask();
    } else {
        // Three cases arrive here: a coin card, an owned card to be placed, and an ad card with no
        // ad framework. Passing rewardedAd as adPaid marks the last as paid; for an owned card
        // AddingCardInHold drops the flag.
        AddingCardInHold(power, holder, price.rewardedAd);
    }
    clickedCard.Raise();
}

bool PowerShopMenu::AddingCardInHold(int power, int holder, bool adPaid) {
    // This search comes first and overrides the holder asked for, which keeps a power in at most
    // one holder. If power 4 sits in holder 1 and is dropped on an empty holder 2, the new card
    // goes to holder 1.
    for (int h = 0; h < kHolders; ++h) {
        if (held_[static_cast<std::size_t>(h)] == power) {
            // Held already: one more card of it, in the same holder.
            return Purchase(power, h, true, true, adPaid);
        }
    }
    if (holder == -1) {
        holder = FirstFreeHolder();
    }
    if (holder == -1) {
        Alert(kMaxCards, false);
        return false;
    }
    // Placing costs nothing and adds no card: both charge and addCard are false, so only the
    // holder's records change.
    if (OwnedUnplaced(power)) {
        return Purchase(power, holder, false, false, false);
    }
    return Purchase(power, holder, true, true, adPaid);
}

// The caller chooses the holder and must pass valid indices; Purchase checks the balance and the
// card limit, saves, then updates the screen. charge marks a real purchase, which is reported and
// unlocks the power; addCard raises the owned amount. Placing an owned card passes both as false.
bool PowerShopMenu::Purchase(int power, int holder, bool charge, bool addCard, bool adPaid) {
    const ShopCatalog::PowerCard& entry = Prices().Power(power);
    // The price is 0 for a placement, for a card paid by an ad and for any ad card, so the balance
    // test below can't refuse those.
    const int price = charge && !adPaid && !entry.rewardedAd ? entry.price : 0;
    const int coins = GameConstants::GetCoins();
    if (price > coins) {
        Alert(kInsufficientCoins, true);
        return false;
    }
    const int owned = GameConstants::GetCardAmountAtIndex(power);
    // Stops before owned + 1 would overflow an int. A mere placement adds nothing and is let
    // through even at the limit.
    if (addCard && owned == kMax) {
        engine::Log::Error("power shop: " + PowerName(power) + " is at its most cards already");
        return false;
    }
    const std::string line =
        "buy " + PowerName(power) + " " +
        (price > 0 ? std::to_string(price) + " coins" : std::string("rewarded ad")) + " -> " +
        std::to_string(owned + (addCard ? 1 : 0)) + " owned";
    // With 500 coins, a price of 200 and 2 cards owned, the group stores 300 coins, 3 cards and
    // the holder's power. The amounts come from the values read above, so nothing else may change
    // them in between. The message is captured by copy, so the callback does not lean on this
    // call's locals.
    const bool kept = GameConstants::WriteTogether([&] {
        if (charge) {
            // Told once kept, before the new balance is.
            engine::Prefs::Store().AfterCommit(
                [line] { GameSession::Current().purchaseMade.Raise(line); });
            GameConstants::SaveUnlockedPowerIndex(power);
        }
        if (price > 0) {
            GameConstants::SetCoins(coins - price);
        }
        if (addCard) {
            GameConstants::SetCardAmountAtIndex(power, owned + 1);
        }
        GameConstants::SetMySelectedPower(holder, power);
        RecordHolder(holder, power);
    });
    if (!kept) {
        engine::Log::Error("power shop: the purchase of " + PowerName(power) +
                           " was not saved; nothing was spent");
        SetupPowerCards();
        return false;
    }
    // Set only after the save was kept: on a failed write held_ still matches the saved holders,
    // and the redraw above shows the old state. It must also come before the redraws below, which
    // read it.
    held_[static_cast<std::size_t>(holder)] = power;
    // Only coin purchases are reported and celebrated here; a card earned by an ad is reported in
    // OnCompleteRW, which keeps the two kinds from being counted twice.
    if (price > 0) {
        if (GameAnalytics* analytics = GameAnalytics::instance()) {
            analytics->SendPowerCardAnalysis(PowerName(power), GameAnalytics::CardBuyType::coins);
        }
        GameSFX::PlayCoinSound();
        if (RoyalCollectingController* burst = RoyalCollectingController::_instance()) {
            // The coins fly from the balance to the card bought.
            if (GameObject* card = powerCardBtn[static_cast<std::size_t>(power)].button.Get()) {
                burst->popPosition = GameSession::Current().coinDisplay;
                burst->itemDisplayer = &card->transform();
            }
            burst->CollectItemByRewardedAd(kBurstCoins);
        }
    }
    SetupPowerCards();
    ShowHolder(holder);
    SetInteractable(playBtn, true);
    return true;
}

void PowerShopMenu::RemoveCard(int holder) {
    // A refused index still redraws the cards, so a gesture that disturbed their look ends with
    // the screen in order.
    if (holder < 0 || holder >= kHolders || leaving_) {
        SetupPowerCards();
        return;
    }
    if (held_[static_cast<std::size_t>(holder)] == -1) {
        // Nothing to take out: say how a holder is filled instead of doing nothing.
        Alert(kFillHolderText, false);
        SetupPowerCards();
        return;
    }
    // The owned amount is left alone, so the card becomes owned and unplaced and can go back into
    // a holder without charge. If the write fails, held_ and the picture stay as they were.
    const bool kept = GameConstants::WriteTogether([holder] {
        GameConstants::SetMySelectedPower(holder, -1);
        RecordHolder(holder, -1);
    });
    if (!kept) {
        engine::Log::Error("power shop: the holder could not be emptied");
        return;
    }
    held_[static_cast<std::size_t>(holder)] = -1;
    ShowHolder(holder);
    SetupPowerCards();
}

// ---------------------------------------------------------------- holder locks

void PowerShopMenu::OnClick_UnlockSlot(int lock) {
    if ((lock != 1 && lock != 2) || leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // rewardedAd_ is tested too, since its request component may be missing or gone. The click is
    // reported only past this point, so a tap that can't lead to an ad is not counted.
    if (AdController::instance() == nullptr || !rewardedAd_) {
        return;  // the locks open only by ads
    }
    if (GameAnalytics* analytics = GameAnalytics::instance()) {
        analytics->SendRewardSlotAnalysis(GameAnalytics::State::clicked);
    }
    ask_ = {Ask::For::Lock, lock, -1};
    rewardedAd_->Ask();
}

// lock must be 1 or 2, as it is used as an index after taking off 1. The count is saved per ad:
// with 3 ads required and 1 stored, this ad stores 2 and the lock stays; the next makes 3, stores
// 0 and saves the unlock in the same group. Without a counter component one ad is enough.
void PowerShopMenu::UnlockHolder(int lock) {
    RewardAdBtn* counter = slotRwAdBtn[static_cast<std::size_t>(lock - 1)].Get();
    const int required = counter != nullptr ? counter->totalAdRequire : 1;
    const int watched =
        (lock == 1 ? GameConstants::Get3rdSlotAdCount() : GameConstants::Get4thSlotAdCount()) + 1;
    const bool open = watched >= required;
    const bool kept = GameConstants::WriteTogether([&] {
        const int stored = open ? 0 : watched;
        if (lock == 1) {
            GameConstants::Set3rdSlotAdCount(stored);
            if (open) {
                GameConstants::SetSlot1Unlocked(true);
            }
        } else {
            GameConstants::Set4thSlotAdCount(stored);
            if (open) {
                GameConstants::SetSlot2Unlocked(true);
            }
        }
    });
    if (!kept) {
        engine::Log::Error("power shop: the holder's ad was not counted");
        return;
    }
    if (!open) {
        // An ad that paid toward a lock; the one that opens it is told by the unlock.
        if (GameAnalytics* analytics = GameAnalytics::instance()) {
            analytics->SendRewardSlotAnalysis(GameAnalytics::State::successfull);
        }
    }
    // Raised only after the unlock was saved. The message counts holders from one: lock 1 is told
    // as holder 3, which is index 2 in cardHolder.
    if (open) {
        GameSession::Current().purchaseMade.Raise("unlock holder " + std::to_string(lock + 2) +
                                                  " " + std::to_string(required) + " ads");
    }
    ShowLocks();
}

// ---------------------------------------------------------------- ad outcomes

void PowerShopMenu::OnCompleteRW() {
    // The request is copied and cleared before anything is paid, so a second reward for the same
    // ad falls into the Nothing case.
    const Ask ask = ask_;
    ask_ = {};
    switch (ask.what) {
        case Ask::For::Card:
            // The holders may have changed while the ad ran, so the search for a holder is made
            // again now. The ad purchase is reported only if the card was really saved.
            if (AddingCardInHold(ask.index, ask.holder, true)) {
                if (GameAnalytics* analytics = GameAnalytics::instance()) {
                    analytics->SendPowerCardAnalysis(PowerName(ask.index),
                                                     GameAnalytics::CardBuyType::ad);
                }
            }
            break;
        case Ask::For::Lock:
            UnlockHolder(ask.index);
            break;
        case Ask::For::Nothing:
            break;  // nothing was asked for: nothing is paid
    }
}

void PowerShopMenu::OnRWFail() {
    // Clearing the request keeps a late reward from paying for an ad that was already reported as
    // failed.
    ask_ = {};
    PluginCallbacksManager::Toast(kNoVideoText);
}

// ShowLocks enables the locks only if the save says the tutorial is complete, so that flag must be
// written before this call. The cards are switched on directly, and only card 0 is redrawn:
// SetupPowerCards would switch the others off again while the flag is unset.
void PowerShopMenu::TurnCardsInteraction() {
    for (const Card& c : powerCardBtn) {
        SetInteractable(c.button, true);
    }
    ShowCard(0);
    ShowLocks();
}

// ---------------------------------------------------------------- leaving

void PowerShopMenu::LeaveFor(MenuState state) {
    if (!Exists(state)) {
        state = MenuState::LoadingMenu;  // a step this build lacks: straight on to the match
    }
    // The shop is destroyed only if the next screen was loaded; when LoadMenu refuses, leaving_
    // stays false and the controls keep working.
    if (MenuManager::LoadMenu(state)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}

void PowerShopMenu::OnClick_PlayBtn() {
    if (leaving_) {
        return;
    }
    // Whatever time scale was in force when the shop was open, the next step starts at normal
    // speed.
    engine::Time::SetTimeScale(1);
    GameSFX::PlayerButtonSound();
    GameSession& session = GameSession::Current();
    if (session.fromPowerCardManager) {
        // The flag is cleared as it is used, so it sends one visit straight to GamePlay and the
        // next goes by its mode again. This test comes before the scene test and wins when both
        // hold.
        session.fromPowerCardManager = false;
        leaving_ = true;
        MenuManager::LoadMenu(MenuState::GamePlay);
        engine::Destroy(gameObject());
        return;
    }
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (scenes.activeSceneName() == "Match") {
        // Inside the match scene a new match means loading that scene afresh. leaving_ is set
        // first because the load is asynchronous: the shop is not destroyed here, and without the
        // flag its buttons would still answer meanwhile. The loading canvas goes up before the
        // load begins.
        leaving_ = true;
        if (GameLogic* logic = GameLogic::instance()) {
            logic->SetLoadingCanvas(true);
        }
        scenes.LoadSceneAsync("Match");
        MenuManager::LoadMenu(MenuState::GamePlay);
        return;
    }
    if (ShowStadiumPanel && Exists(MenuState::StadiumMenu)) {
        LeaveFor(MenuState::StadiumMenu);  // the stadium screen reports a tournament's start
        return;
    }
    // Reached only when the stadium screen is switched off or absent. Knockout reports its start
    // here because that screen, which would have done so, is skipped.
    switch (session.gameMode) {
        case GameMode::Match:
        case GameMode::Challenges:
            LeaveFor(MenuState::LoadingMenu);
            break;
        case GameMode::VSMode:
            LeaveFor(MenuState::VSModeMenu);
            break;
        case GameMode::Knockout:
            GameAnalytics::ReportMatch(GameAnalytics::MatchType::knockout_mode,
                                       GameAnalytics::GameState::started);
            LeaveFor(MenuState::KnockoutMenu);
            break;
        // Play does nothing in this mode: the shop stays open and leaving_ stays false.
        case GameMode::Tutorial:
            break;
    }
}
