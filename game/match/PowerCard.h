#pragma once
// One power card on the HUD: it refills in ten steps, fires its power for the user through
// the match driver when tapped while full, and counts down the cards of its kind left in this
// match. An exhausted card shows the advertisement marker (a watched rewarded video restores
// one card; without the ad framework the marker only tells the user the card is spent).
//
// Children of the card template: 0 the fill overlay, 1 the name, 2 the count, 3 the marker.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PowerCard : public engine::Component {
public:
    // Its events (powerCardUsed, powerIsFull) are the match's: MatchEvents.

    static constexpr float kFillStep = 0.1f;

    int _powerIndex = 0;
    std::string _powerName;
    float _fillTime = 1;
    int totalAmount = 0;
    engine::Ref<engine::Text> totalAmountTxt, powerNameTxt;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Button> myButton;
    engine::Ref<engine::GameObject> adTag;
    bool isPowerOn = false;
    float waitTime = 1;  // seconds of one refill step, taken from _fillTime on enable
    int fillFlag = 0;
    int myRWAdFlag = 0;
    // The free-try card: lent for one match, so firing it spends none of the cards owned.
    bool lentForMatch = false;

    int PowerIndex() const { return _powerIndex; }
    void SetPowerIndex(int index) { _powerIndex = index; }
    const std::string& PowerName() const { return _powerName; }
    void SetPowerName(const std::string& name);
    float FillTime() const { return _fillTime; }
    void SetFillTime(float seconds) { _fillTime = seconds; }
    void SetTotalAmount(int amount);
    int TotalAmount() const { return totalAmount; }

    void OnClick();
    // The rules take no card now (countdown, goal pause, a power running): the card shows it
    // dimmed, and a tap on it shakes it red with the refusal cue.
    bool Refused() const;
    int refusals() const { return refusals_; }
    bool showingRefusal() const { return refusalLeft_ > 0; }
    void CheckIfCardIsZeroFromPreMatch();
    engine::Routine timeToFillPower();
    void OnCompleteRW();
    void OnFailRW();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr float kRefusalTime = 0.4f;  // seconds of the shake
    void Refuse();
    void ShowRefusal();
    int refusals_ = 0;
    float refusalLeft_ = 0;
    float restX_ = 0;  // the card's place in the row, while it shakes
    bool dimmed_ = false;
    bool shaken_ = false;     // moved off its place by a shake
    engine::Colour base_[2];  // the back's and the fill's own colours
    bool baseKept_[2] = {false, false};
    float Fill() const;
    void SetFill(float amount);
    void ShowAdTag(bool on);
};
