/*
 * Shows a five-star dialog over a stopped game and turns a tapped star into a rating. Awake builds
 * the layout and gathers the stars in order, Start freezes time and locks the rate button, and
 * starsClicked stores the rating in index, which rateInStoreClicked later reads. Both ways out end
 * in laterBtnClicked, the one place that restores the time scale and destroys the dialog.
 */
#include "game/menus/RateDialogListener.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/InappReviewManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"

void RateDialogListener::Awake() {
    ScreenLayout::Handlers handlers;
    for (int i = 0; i < 5; ++i) {
        handlers.Add("OnClick_Star" + std::to_string(i),
                     [ref = engine::Ref<RateDialogListener>(this), i] {
                         if (RateDialogListener* live = ref.Get()) {
                             live->starsClicked(i);
                         }
                     });
    }
    handlers.Add("rateInStoreClicked", this, &RateDialogListener::rateInStoreClicked)
        .Add("laterBtnClicked", this, &RateDialogListener::laterBtnClicked);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    title = ScreenLayout::Find<engine::Text>(screen, "Panel/Title");
    finalPanel = ScreenLayout::Find(screen, "Panel/FinalPanel");
    rateButton = ScreenLayout::Find<engine::Button>(screen, "Panel/RateBtn");
    exitButton = ScreenLayout::Find<engine::Button>(screen, "Panel/LaterBtn");
    for (int i = 0; i < 5; ++i) {
        stars.push_back(
            ScreenLayout::Find<engine::Image>(screen, "Panel/Stars/" + std::to_string(i)));
    }
}

void RateDialogListener::Start() {
    engine::Time::SetTimeScale(0);
    if (engine::Button* rate = rateButton.Get()) {
        rate->SetInteractable(false);
    }
    if (engine::Text* label = title.Get()) {
        label->text = std::string("Enjoying ") + kDisplayName;
    }
    for (const auto& star : stars) {
        if (engine::Image* image = star.Get()) {
            image->color = passiveStar;
        }
    }
}

void RateDialogListener::starsClicked(int starIndex) {
    if (starIndex < 0 || starIndex >= static_cast<int>(stars.size()) || !stars[starIndex]) {
        return;
    }
    // The star's name is its rating; a name that is no number leaves the choice as it was.
    const std::string& name = stars[starIndex]->gameObject().name();
    int chosen = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), chosen);
    // The whole name must be a number: "3" passes, while "3a" stops before its end and is refused,
    // leaving index and the colours alone.
    if (error != std::errc() || end != name.data() + name.size()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    index = chosen;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::Image* image = stars[i].Get()) {
            // Lights the stars up to the rating by position, which works because each star's name
            // equals its place. A tap on "3" sets index to 3, so stars 0 to 3 light up and star 4
            // stays faint.
            image->color = static_cast<int>(i) <= index ? activeStar : passiveStar;
        }
    }
    if (engine::Button* rate = rateButton.Get()) {
        rate->SetInteractable(true);
    }
    if (engine::GameObject* panel = finalPanel.Get()) {
        // Ratings count from 0, so 3 is the fourth star; a later tap on a lower star hides the
        // panel again.
        panel->SetActive(index >= 3);
    }
}

void RateDialogListener::rateInStoreClicked() {
    if (closed_) {
        return;
    }
    if (index >= 3) {
        AdConstants::Get().IsAdWasShowing = true;
        if (AdController* ads = AdController::instance()) {
            if (InappReviewManager* review = ads->iapInstance.Get()) {
                review->showRateMenu();
            }
        }
        AdConstants::userHasRatedApp();
    }
    // closed_ must still be false here, since laterBtnClicked sets it itself and would otherwise
    // return without closing the dialog or restarting time.
    laterBtnClicked();
}

void RateDialogListener::laterBtnClicked() {
    if (closed_) {
        return;
    }
    closed_ = true;
    GameSFX::PlayerButtonSound();
    engine::Time::SetTimeScale(1);
    engine::Destroy(gameObject());
}
