/*
 * Shows the loading strip and decides which scene comes next. Awake builds the screen, Start
 * launches LoadNext, and LateUpdate stretches the strip to the progress of the load kept in
 * loading_. LoadNext goes either from a finished match to the menus or into a match, guided by the
 * active scene's name and the session's flags.
 */
#include "game/menus/LoadingListner.h"

#include "game/ads/GameAnalytics.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ads/AdController.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameSession.h"

namespace {

constexpr float kStripWidth = 900;  // the strip's width in LoadingMenu.json

}  // namespace

// Zero until LoadNext has started a load, so the strip stays empty through the wait before it.
float LoadingListner::progress() const {
    return loading_ ? loading_->progress : 0.0f;
}

void LoadingListner::Awake() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::loading_menu);
    engine::Time::SetTimeScale(1);
    screen_ = ScreenLayout::Load(kLayout).Build({});
    if (engine::GameObject* built = screen_.Get()) {
        built->transform().SetParent(&transform(), false);
        fill_ = ScreenLayout::Find<engine::RectTransform>(screen_, "Strip/Fill");
    }
}

void LoadingListner::Start() {
    StartCoroutine(LoadNext());
}

void LoadingListner::LateUpdate() {
    if (engine::RectTransform* fill = fill_.Get()) {
        // At progress 0.5 the fill is 450 wide.
        fill->sizeDelta.x = kStripWidth * progress();
    }
}

engine::Routine LoadingListner::LoadNext() {
    GameSession& session = GameSession::Current();
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // A match leads back to the menus unless loadKOScene or VSModeRematch is set; in those cases,
    // and from other scenes, "Match" is loaded.
    if (scenes.activeSceneName() == "Match" && !session.loadKOScene && !session.VSModeRematch) {
        co_await engine::WaitForSecondsRealtime(delayTime);
        // The load starts before the ad is asked for, so it does not depend on whether there is an
        // ad controller.
        loading_ = scenes.LoadSceneAsync("Menus");
        // The interstitial after a match, but not after a challenge attempt, nor between a
        // new player's tutorial and the first screen it leads to.
        if (session.gameMode != GameMode::Challenges && !session.fromTutorial) {
            if (AdController* ads = AdController::instance()) {
                ads->ShowAd(AdController::AdType::INTERSTITIAL);
            }
        }
        co_return;
    }
    if (session.VSModeRematch) {
        delayTime = 2;
        // Cleared once read. Left set, it would turn the way out of the rematch into yet another
        // match.
        session.VSModeRematch = false;
        co_await engine::WaitForSecondsRealtime(2);
    } else {
        delayTime = 0;
        co_await engine::WaitForSecondsRealtime(0);
    }
    loading_ = scenes.LoadSceneAsync("Match");
    MenuManager::LoadMenu(MenuState::GamePlay);
    GameSFX::SetBGMusic(false);
    if (SoundManager* sound = SoundManager::instance()) {
        if (engine::AudioSource* audience = sound->audienceSource.Get()) {
            audience->Stop();
        }
    }
}
