#pragma once
// The character cards (state CustomizationMenu): one card per character and a large picture of
// the one chosen. Character 0 is always open; any other opens once, for its coin price, or,
// when the coins fall short, after its number of rewarded ads, counted across visits by the
// card's RewardAdBtn ("AdCount_Character" + i). Tapping an open card plays it from now on: it
// becomes the saved character the match spawns ("SelectedPlayer"), the selected card and the
// profile's picture, and the session's playerImageUpdate tells every avatar on screen.
//
// An unlock is one group of saved writes: the coins (or the card's ad count), the card and the
// choice land together or not at all. A reward pays only for the card it was asked for, once;
// one that arrives after the screen closed reaches nothing. Without an ad framework a card
// opens for coins only, and Buy short of coins says there is no ad.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/RewardAdBtn.h"

class RewardedAdRequest;

class CustomizationMenu : public engine::Component {
public:
    static constexpr const char* kLayout = "CustomizationMenu";
    static constexpr const char* kNoVideoText = "No Video Ad Available";
    static constexpr const char* kAdCounterPrefix = "Character";

    enum class MyState { LOCK = 0, ON = 1 };

    struct Card {
        engine::Ref<engine::GameObject> button, lock, selectedMark, playing;
        engine::Ref<engine::Image> face, portrait;
        engine::Ref<engine::Text> name, price;
        engine::Ref<RewardAdBtn> rewardAdBtn;
        int cardPrice = 0;
        MyState myState = MyState::LOCK;
    };
    // The buy panel's texts: ads watched, ads required, the coin price.
    struct PlayerCardBuyBtn {
        engine::Ref<engine::Text> adCountText, totalAdRequireText, coins;
        engine::Ref<engine::GameObject> coinIcon;
    };

    // --- scene data, from the layout
    engine::Ref<engine::GameObject> screen;
    std::vector<Card> playerCardBtn;
    engine::Ref<engine::GameObject> buyBtn, doneBtn;
    engine::Ref<engine::Image> previewPortrait;
    engine::Ref<engine::Text> previewName, previewStatus;
    PlayerCardBuyBtn playerCardBuyBtn;
    engine::Ref<engine::Transform> alerPos;

    // --- run time
    int selectedIndex = 0;                 // the card last tapped
    int previousIndex = 0;                 // the card the large picture shows
    engine::Ref<RewardAdBtn> rewardAdBtn;  // the card's ad counter being paid for

    int CardCount() const { return static_cast<int>(playerCardBtn.size()); }
    MyState CardState(int index) const;

    // --- controls
    void OnClick_PlayerCard(int index);
    void OnClick_Buy();
    // Plays the chosen card and goes back to the main menu.
    void OnClick_Done();
    void UpdateInfo(const RewardAdBtn& rwBtn, const Card& card);
    // Makes the selected card the one that plays; an unopened card is refused.
    void ApplyTheCard();

    // --- ad outcomes, for the ad this screen asked for
    void OnCompleteRWAd();
    void ShowNoAdAlert();

protected:
    void Awake() override;

private:
    bool BuildScreen();
    void SetupCards();
    void ShowChoice(int index);
    void SelectCard(int index);
    bool Unlock(int index, bool onAd);

    engine::Ref<RewardedAdRequest> request_;
    int askedFor_ = -1;  // the card an ad in flight pays for
    std::uint64_t lastBuyFrame_ = UINT64_MAX;
    bool leaving_ = false;
};
