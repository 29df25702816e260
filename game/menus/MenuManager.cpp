/*
 * Turns requests for a menu state into screens made from registered templates. LoadMenu hands the
 * state to the session, whose menuRequested event reaches OnMenuRequested; that creates the
 * screen, adds the header if there is none, and raises menuChanged. Awake publishes the manager
 * and installs its hooks in the session, and OnDestroy takes them out again. Start picks the first
 * screen of the run.
 */
#include "game/menus/MenuManager.h"

#include "game/menus/PauseMenuListner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/menus/RateDialogListener.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"

MenuManager* MenuManager::instance() {
    // Find lets this be called with no session at all; the answer is then nullptr.
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<MenuManager>() : nullptr;
}

std::string MenuManager::ScreenPath(MenuState state) {
    return std::string("Menus/") + MenuStateName(state);
}

bool MenuManager::HasScreen(MenuState state) {
    // GamePlay has no template of its own, so it is let through by name; other states need one
    // registered at their path.
    return state == MenuState::GamePlay || engine::Resources::Load(ScreenPath(state)) != nullptr;
}

void MenuManager::Awake() {
    GameSession& session = GameSession::Current();
    // A copy that cannot publish leaves before it subscribes, otherwise each request would create
    // two screens. Its subscribed_ stays false, which keeps its OnDestroy from clearing the hooks
    // of the live manager.
    if (!session.Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    session.screenExists = &MenuManager::HasScreen;
    session.pauseScreen = &PauseMenuListner::PauseOrResume;
    session.menuRequested.Add(this, &MenuManager::OnMenuRequested);
    subscribed_ = true;
    SubscribeReview(true);
}

void MenuManager::OnDisable() {
    SubscribeReview(false);
}

void MenuManager::SubscribeReview(bool on) {
    // Asking for the state already in force does nothing, so OnDisable followed by OnDestroy
    // removes the listener once.
    if (on == reviewSubscribed_ || GameSession::Find() == nullptr) {
        return;
    }
    engine::Event<>& review = AdController::events().reviewDialogMethod;
    if (on) {
        review.Add(this, &MenuManager::promptReviewDialog);
    } else {
        review.Remove(this, &MenuManager::promptReviewDialog);
    }
    reviewSubscribed_ = on;
}

void MenuManager::promptReviewDialog() {
    if (!AdConstants::shouldDisplayRateMenu()) {
        return;
    }
    engine::Log::Debug("Rate event called");
    // The dialog is not stored in currentScreen, so CleanMenus does not close it.
    engine::Instantiate(RateDialogListener::kTemplate);
    if (AdController* ads = AdController::instance()) {
        ads->DestroyBannerAd(AdController::BannerAdTypes::NATIVE);
    }
}

void MenuManager::OnDestroy() {
    SubscribeReview(false);
    GameSession* session = GameSession::Find();
    if (session == nullptr || !subscribed_) {
        return;
    }
    session->menuRequested.Remove(this, &MenuManager::OnMenuRequested);
    session->screenExists = nullptr;
    session->pauseScreen = nullptr;
}

void MenuManager::Start() {
    if (instance() != this) {
        return;  // a second copy, on its way out
    }
    if (SoundManager* sound = SoundManager::instance()) {
        sound->Play_BackGroundMusic();
    }
    GameSession& session = GameSession::Current();
    if (AdController* ads = AdController::instance();
        ads != nullptr && session.gameMode != GameMode::Challenges) {
        ads->ShowBannerAd();
    }
    // Outside challenges and the first run, the session's currentState is opened. In challenges, a
    // team of -1 with the challenges not done gives team selection; a chosen team or finished
    // challenges give loading.
    MenuState first = session.currentState;
    if (session.gameMode == GameMode::Challenges) {
        first =
            GameConstants::GetChallengesCompleted() || GameConstants::GetPlayerSelectedTeam() != -1
                ? MenuState::LoadingMenu
                : MenuState::TeamSelectionMenu;
    } else if (session.tutorialFirst) {
        // The first run: straight from the splash into the guided first match.
        session.tutorialFirst = false;
        session.gameMode = GameMode::Tutorial;
        first = MenuState::LoadingMenu;
    }
    LoadMenu(first);
}

void MenuManager::OnMenuRequested(MenuState state) {
    if (state == MenuState::GamePlay) {
        // The HUD needs the whole screen, its corners most: no banner over a match. The next
        // screen's header asks for it again.
        if (AdController* ads = AdController::instance()) {
            ads->HideBannerAd();
        }
    }
    if (state != MenuState::GamePlay) {
        if (const engine::Prefab* screen = engine::Resources::Load(ScreenPath(state))) {
            // The previous screen is only forgotten here, not destroyed; closing it is up to the
            // caller or the screen itself.
            currentScreen = engine::Instantiate(*screen);
        }
        // After the screen, so that it draws above it; it hears this change like any listener.
        if (!header) {
            if (const engine::Prefab* bar = engine::Resources::Load(kHeaderPath)) {
                header = engine::Instantiate(*bar);
            }
        }
    }
    if (!menuChanged.Empty()) {
        menuChanged.Raise(state);
    }
}

void MenuManager::CleanMenus() {
    // A screen that has already closed itself gives nullptr here and is skipped. The header is
    // left alone.
    if (engine::GameObject* screen = currentScreen.Get()) {
        engine::Destroy(*screen);
    }
    currentScreen.Reset();
}
