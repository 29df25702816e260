#pragma once
// The game's own rating dialog, opened by the menus when the ad framework asks for a review
// (and only while the player has not rated yet). Five stars; four or five lead on to the
// store's review prompt and the player is not asked again; fewer, or "later", just close it,
// so it may be offered another time. The game stands still (time scale 0) while it is up.
//
// The stars are the layout's nodes named "0" to "4": a star's name is the rating it gives.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RateDialogListener : public engine::Component {
public:
    static constexpr const char* kLayout = "RateDialog";
    static constexpr const char* kTemplate = "RateDialogMenu";
    static constexpr const char* kDisplayName = "Pitch Duel";

    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> title;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::GameObject> finalPanel;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> exitButton;
    engine::Colour passiveStar{1, 1, 1, 0.25f};
    engine::Colour activeStar{1, 0.8f, 0.1f, 1};
    int index = -1;

    void starsClicked(int starIndex);
    void rateInStoreClicked();
    void laterBtnClicked();

protected:
    void Awake() override;
    void Start() override;

private:
    bool closed_ = false;
};
