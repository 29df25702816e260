#pragma once
// The power shop: the screen between a mode's entry and its match where the user buys power
// cards and places them in four holders. Tapping a card buys one card of that power (for its
// coin price, or one rewarded ad for an ad card) and puts it into the first free holder;
// tapping a held card buys one more into the same holder; a card whose cards are still owned
// from earlier goes into a holder without charge; tapping a holder (or dragging its card out)
// takes the card out again, its cards staying owned. Dragging a card onto a holder places it
// there. Holders 0 and 1 are always open; holders 2 and 3 open after their locks' rewarded ads.
// Play goes on toward the mode's next step. The match reads the holders from "Power_" + h.
//
// A purchase is one group of saved writes: the coins, the power's unlock, its owned amount and
// the holder's contents land together or not at all; the screen shows what the save holds.
// One purchase per frame: a second tap in the frame of the first buys nothing.
//
// Every ad the shop asks for remembers what it was for (a card, or one of the two locks), so a
// reward pays for that and nothing else, once; one that arrives after the shop closed reaches
// nothing. Without an ad framework an ad card is handed out without an ad and the locks stay.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/presentation/RewardAdBtn.h"
#include "game/state/SessionTypes.h"

class AlertMsg;

class PowerShopMenu : public engine::Component {
public:
    static constexpr const char* kLayout = "PowerShopMenu";
    static constexpr const char* kInsufficientCoins = "INSUFFICIENT COINS";
    static constexpr const char* kMaxCards =
        "Max cards are selected. Remove any card to free space";
    static constexpr const char* kNoVideoText = "No Video Ad Available";
    static constexpr int kHolders = 4;
    static constexpr int kPowers = 9;
    // Seconds of game time a card's description stays up.
    static constexpr float kDescSeconds = 2;

    // A card's state: LOCK never bought, ON bought and not in holders 0..2, SELECTED in one of
    // them (a card in holder 3 reads ON).
    enum class MyState { LOCK = 0, ON = 1, ADAVAILABLE = 2, SELECTED = 3, HOLDED = 4 };

    struct Card {
        engine::Ref<engine::GameObject> button, lock, marker, priceTag, descAnchor, amountBadge,
            tutorialLock;
        engine::Ref<engine::Text> price, amount, name;
        engine::Ref<engine::Image> icon;
        MyState state = MyState::LOCK;
    };
    struct Holder {
        engine::Ref<engine::GameObject> button, card, empty;
        engine::Ref<engine::Text> name, amount;
        engine::Ref<engine::Image> icon;
    };

    // --- scene data, from the layout
    engine::Ref<engine::GameObject> screen;
    std::array<Card, kPowers> powerCardBtn;
    std::array<Holder, kHolders> cardHolder;
    engine::Ref<engine::GameObject> playBtn, playThumb, powerDecBox, alertMsg, dragGhost;
    engine::Ref<engine::Text> powerDescText;
    engine::Ref<engine::GameObject> backdrop, baseGrid;
    // The locks over holders 2 and 3, each with its ad counter.
    std::array<engine::Ref<engine::GameObject>, 2> slotLock;
    std::array<engine::Ref<RewardAdBtn>, 2> slotRwAdBtn;
    bool ShowStadiumPanel = true;  // Play goes on through the stadium screen

    // --- run time
    int selectedPowerIndex = -1;
    // The power in holder h (the shop's "Power" + h), or -1.
    int HolderPower(int holder) const;
    bool HolderOpen(int holder) const;
    // Cards of power p are owned and none is in a holder: placing it costs nothing.
    bool OwnedUnplaced(int power) const;
    MyState CardState(int power) const { return powerCardBtn.at(power).state; }
    bool HasEmptySlot() const;

    // Raised on every card tap, after the tap's purchase (the tutorial listens).
    engine::Event<> clickedCard;

    // --- controls
    void OnClick_PowerCard(int power);
    void RemoveCard(int holder);
    // Puts power into holder, as a drag onto it does: what a tap would buy, into that holder.
    void DropCard(int power, int holder);
    // lock: 1 for the holder-2 lock, 2 for the holder-3 lock.
    void OnClick_UnlockSlot(int lock);
    void OnClick_PlayBtn();
    // The tutorial is over: every card and both locks can be used.
    void TurnCardsInteraction();

    // --- ad outcomes, for the ad this shop asked for
    void OnCompleteRW();
    void OnRWFail();

protected:
    void Awake() override;
    void Start() override;

private:
    struct Ask {
        enum class For { Nothing, Card, Lock } what = For::Nothing;
        int index = -1;   // the power, or the lock (1, 2)
        int holder = -1;  // a dropped card's holder, or -1 for the first free one
    };

    bool BuildScreen();
    void SetupPowerCards();
    void ShowCard(int power);
    void ShowHolder(int holder);
    void ShowLocks();
    void ShowDescription(int power);
    engine::Routine HideDescription();
    // Buys (or places) power into holder (-1: the first free open holder); adPaid for an ad
    // card whose ad was watched. False when nothing changed.
    bool AddingCardInHold(int power, int holder, bool adPaid);
    bool Purchase(int power, int holder, bool charge, bool addCard, bool adPaid);
    void UnlockHolder(int lock);
    void Alert(const char* text, bool shopButtons);
    int FirstFreeHolder() const;
    bool TutorialDone() const;
    void LeaveFor(MenuState state);

    std::array<int, kHolders> held_{-1, -1, -1, -1};
    Ask ask_;
    engine::Ref<RewardedAdRequest> rewardedAd_;
    engine::RoutineId descHide_{};
    std::uint64_t lastPurchaseFrame_ = UINT64_MAX;
    bool leaving_ = false;
};
