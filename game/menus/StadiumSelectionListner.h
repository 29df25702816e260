#pragma once
// The stadium choice (state StadiumMenu), between the menus and a match: three stadiums, each
// played for with a rewarded ad; the one paid for is kept ("Stadium") for the matches after,
// and offered again without an ad. NO THANKS goes on with a random stadium (and forgets the
// kept one). Without an ad framework there is nothing to pay with: a tap chooses at once.
//
// Either way the screen then goes on to where the mode plays: the loading screen for a match
// or a challenge, the versus search, the knockout's bracket.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class RewardedAdRequest;

class StadiumSelectionListner : public engine::Component {
public:
    static constexpr const char* kLayout = "StadiumMenu";
    static constexpr int kStadiums = 3;
    static constexpr float kButtonsOffSeconds = 1;  // while the ad is asked for

    int selectedStadiumIndex = -1;  // the stadium last tapped
    engine::Ref<engine::Transform> alertPos;
    std::array<engine::Ref<engine::GameObject>, kStadiums> buttons;
    engine::Ref<engine::GameObject> screen;

    void OnClick_StadiumBtn(int index);
    void OnClick_NoThanks();
    void OnCompleteRW();
    void OnRWFail();
    void TurnONButtons();
    void TurnOFFButtons();

    // A stadium's ad was asked for and has not come back yet.
    bool waitingForAd() const;

    // What a stadium's card says of its hour.
    static const char* TimeLabel(int stadium);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Stores the stadium, marks its card and goes on to the match.
    void Choose(int index);
    void LoadGame();
    void MarkChosen(int index);
    engine::Ref<RewardedAdRequest> request_;
    bool leaving_ = false;
};
