#pragma once
// The free-try offer (state FreeTryCardMenu), opened from the pause screen over a match: the
// power cards not already in the first two holders, each free for one rewarded ad. The card
// paid for goes into the third holder ("Power2" and "Power_2") and the match adds it at once
// with one use (MatchEvents::freeCardSelected); the match then resumes. Declining resumes it
// too. One card a match: the pause screen offers it only while the match has taken none.
//
// A reward pays only for the card it was asked for, and once; one that arrives after the offer
// closed reaches nothing. Without an ad framework a tap says there is no ad.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class RewardedAdRequest;

class FreeTryPowerCard : public engine::Component {
public:
    static constexpr const char* kLayout = "FreeTryCardMenu";
    static constexpr const char* kNoAdText = "NO AD AVAIABLE";
    static constexpr int kPowers = 9;
    static constexpr int kHolder = 2;  // the holder the free card goes into

    // --- scene data, from the layout
    engine::Ref<engine::GameObject> screen;
    std::array<engine::Ref<engine::GameObject>, kPowers> powerCardBtn;
    engine::Ref<engine::Transform> toastPos;

    // --- run time
    int selectedIndex = -1;  // the power last tapped

    // Whether the pause screen may offer a free card now: a match of a mode that stands still
    // when paused, with an ad framework, that has not taken its free card yet.
    static bool Offered();
    // The card of that power is on offer (not hidden for being in holder 0 or 1).
    bool OnOffer(int powerIndex) const;

    // --- controls
    void OnClickPowerCard(int powerIndex);
    void OnClick_NoThanks();

    // --- ad outcomes, for the ad this offer asked for
    void OnCompleteRW();
    void OnFailRW();

protected:
    void Awake() override;

private:
    bool BuildScreen();
    // Lays the cards on offer out in rows, centred, so hidden cards leave no gaps.
    void ArrangeCards();
    // Back to the match, running again.
    void Close();

    engine::Ref<RewardedAdRequest> request_;
    int askedFor_ = -1;  // the power an ad in flight pays for
    bool leaving_ = false;
};
