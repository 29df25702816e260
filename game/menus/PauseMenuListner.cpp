/*
 * Freezes a running match behind a pause screen and puts it back on the way out. PauseMatch loads
 * the menu state and, outside versus, stops time; Awake then builds the layout, and Start fits
 * buttons and sounds to the game mode. The resume, restart and home handlers set time running
 * again, and OnDestroy ends the pause music. On the way to the free-try offer the match stays
 * frozen, and ResumeMatch does that work later. The time scale, the sounds and the session's menu
 * state are shared with the rest of the game, so each way out has to leave them consistent.
 */
#include "game/menus/PauseMenuListner.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEvents.h"
#include "game/menus/FreeTryPowerCard.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// Null when there is no sound manager or its source is gone, so callers test the result before
// use.
engine::AudioSource* Audience() {
    SoundManager* sound = SoundManager::instance();
    return sound != nullptr ? sound->audienceSource.Get() : nullptr;
}

engine::AudioSource* Ambience() {
    SoundManager* sound = SoundManager::instance();
    return sound != nullptr ? sound->ambienceSource.Get() : nullptr;
}

// The panel grows by the free card's row when it offers one.
// The panel's rows of buttons, as its layout places the first three.
constexpr float kFreeCardRow = 165;  // from one row to the next
constexpr float kFirstRow = 220;
constexpr float kPanelHeight = 760;  // with three rows
// The number of rows kPanelHeight is measured for; StackButtons resizes the panel by the
// difference from it.
constexpr int kRows = 3;

bool InVersus() {
    return GameSession::Current().gameMode == GameMode::VSMode;
}

void ShowInterstitialOutsideVersus() {
    if (AdController* ads = AdController::instance(); ads != nullptr && !InVersus()) {
        ads->ShowAd(AdController::AdType::INTERSTITIAL);
    }
}

}  // namespace

bool PauseMenuListner::PauseMatch() {
    const MenuState now = GameSession::Current().currentState;
    // Either pause screen up already: another would stack over it.
    if (now == MenuState::PauseMenu || now == MenuState::VSModePauseMenu) {
        return false;
    }
    // This branch leaves the time scale alone and hides the HUD only once the screen has loaded.
    if (InVersus()) {
        if (!MenuManager::LoadMenu(MenuState::VSModePauseMenu)) {
            return false;
        }
        // The versus match runs on behind its pause screen.
        if (HudButtonListener* hud = HudButtonListener::instance()) {
            hud->HideUI(false);
        }
        return true;
    }
    // Time stops only after the load succeeded. Were it stopped first, a refused state would leave
    // the match frozen with no screen to resume it from.
    if (!MenuManager::LoadMenu(MenuState::PauseMenu)) {
        return false;
    }
    engine::Time::SetTimeScale(0);
    return true;
}

void PauseMenuListner::PauseOrResume() {
    // The live screen is looked for first, which makes the same input a toggle. OnClick_ResumeBtn
    // plays the button sound itself, so only the opening path below plays one here.
    if (PauseMenuListner* up = Current()) {
        up->OnClick_ResumeBtn();
        return;
    }
    const GameLogic* match = GameLogic::instance();
    // Both tests are needed: the state keeps other menus from being paused over, and the phase
    // rules out a match that is already decided.
    if (GameSession::Current().currentState == MenuState::GamePlay && match != nullptr &&
        match->phase() != GameLogic::Phase::Over) {
        GameSFX::PlayerButtonSound();
        PauseMatch();
    }
}

PauseMenuListner* PauseMenuListner::Current() {
    // The input can arrive while no engine exists. The screen is searched for at each call instead
    // of being remembered, so no stale pointer can be handed out.
    if (!engine::Engine::HasCurrent()) {
        return nullptr;
    }
    return engine::Engine::Current().FindObjectOfType<PauseMenuListner>();
}

void PauseMenuListner::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_ResumeBtn", this, &PauseMenuListner::OnClick_ResumeBtn)
        .Add("OnClick_RestartBtn", this, &PauseMenuListner::OnClick_RestartBtn)
        .Add("OnClick_HomeBtn", this, &PauseMenuListner::OnClick_HomeBtn)
        .Add("OnClick_FreeCardBtn", this, &PauseMenuListner::OnClick_FreeCardBtn);
    // Build connects the layout's buttons to these handlers, so they have to be complete before it
    // runs.
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    backPanel = ScreenLayout::Find(screen, "BackPanel");
    restartBtn = ScreenLayout::Find(screen, "Panel/RestartBtn");
    homeBtn = ScreenLayout::Find(screen, "Panel/HomeBtn");
    freeCardBtn = ScreenLayout::Find(screen, "Panel/FreeCardBtn");
    homeBtnText = ScreenLayout::Find<engine::Text>(screen, "Panel/HomeBtn/Label");
    headingText = ScreenLayout::Find<engine::Text>(screen, "Panel/Heading");
}

void PauseMenuListner::OnEnable() {
    // The flag keeps a repeated enable from adding the handler twice, which would run OnVSModeEnd
    // twice for one event.
    if (MatchEvents* match = MatchEvents::Of(); match != nullptr && !subscribed_) {
        match->vsmodeEnd.Add(this, &PauseMenuListner::OnVSModeEnd);
        subscribed_ = true;
    }
}

void PauseMenuListner::OnDisable() {
    if (MatchEvents* match = MatchEvents::Of(); match != nullptr && subscribed_) {
        match->vsmodeEnd.Remove(this, &PauseMenuListner::OnVSModeEnd);
    }
    // Cleared even when the events object is already gone, so that a later enable can subscribe to
    // a new one.
    subscribed_ = false;
}

void PauseMenuListner::Start() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::pause_menu);
    // Shown before StackButtons runs, since that counts only active buttons; the same goes for
    // each SetActive on a button below.
    if (FreeTryPowerCard::Offered()) {
        engine::SetActive(freeCardBtn, true);
    }
    const GameMode mode = GameSession::Current().gameMode;
    if (mode == GameMode::VSMode) {
        // Versus time does not stop: say so.
        engine::SetActive(ScreenLayout::Find(screen, "Panel/VersusNote"), true);
        StackButtons();
        return;
    }
    // Reached only outside versus, where the match sounds give way to the menu music and the
    // clock's tick stops.
    if (engine::AudioSource* audience = Audience()) {
        audience->Pause();
    }
    if (engine::AudioSource* ambience = Ambience()) {
        ambience->Pause();
    }
    GameSFX::SetBGMusic(true);
    GameSFX::ClockTickSound(false);
    if (mode == GameMode::Knockout || mode == GameMode::Challenges) {
        engine::Time::SetTimeScale(0);
        engine::SetActive(backPanel, true);
        engine::SetActive(restartBtn, false);
        if (engine::Text* label = homeBtnText.Get()) {
            label->text = mode == GameMode::Challenges ? "HOME" : "QUIT";
        }
        if (engine::Text* heading = headingText.Get()) {
            heading->text = "PAUSED";
        }
    } else if (mode == GameMode::Tutorial) {
        // The tutorial keeps neither home nor restart, so resume is the way back into it.
        engine::SetActive(homeBtn, false);
        engine::SetActive(restartBtn, false);
    }
    StackButtons();
}

// The buttons a mode keeps, one under the other from the first row, and the panel cut to
// them: a mode without restart left an empty row between resume and home.
void PauseMenuListner::StackButtons() {
    int rows = 0;
    for (const char* path :
         {"Panel/ResumeBtn", "Panel/RestartBtn", "Panel/HomeBtn", "Panel/FreeCardBtn"}) {
        const engine::Ref<engine::GameObject> button = ScreenLayout::Find(screen, path);
        // A hidden button does not advance rows, so the next one moves up into its place. With
        // resume and home alone they sit at 220 and 385.
        if (engine::GameObject* b = button.Get(); b != nullptr && b->activeSelf()) {
            engine::RectTransform::Of(*b).anchoredPosition.y =
                kFirstRow + kFreeCardRow * static_cast<float>(rows);
            ++rows;
        }
    }
    if (const engine::Ref<engine::GameObject> panel = ScreenLayout::Find(screen, "Panel")) {
        // Two rows give 760 - 165 = 595, three keep 760, and four with the free card give 925.
        engine::RectTransform::Of(*panel).sizeDelta.y =
            kPanelHeight + kFreeCardRow * static_cast<float>(rows - kRows);
    }
}

void PauseMenuListner::OnClick_ResumeBtn() {
    if (leaving_) {
        return;
    }
    // Set before anything else, so that a second press cannot show another interstitial or load
    // the state again.
    leaving_ = true;
    engine::Time::SetTimeScale(1);
    ShowInterstitialOutsideVersus();
    GameSFX::PlayerButtonSound();
    MenuManager::LoadMenu(MenuState::GamePlay);
    if (engine::AudioSource* ambience = Ambience()) {
        ambience->Play();
    }
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        hud->TurnOnUI();
    }
    // OnDestroy finishes the resume: it turns the pause music off and restarts the tick if the
    // match had begun it.
    engine::Destroy(gameObject());
}

void PauseMenuListner::OnClick_RestartBtn() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    if (GameLogic* logic = GameLogic::instance()) {
        logic->SetLoadingCanvas(true);
    }
    engine::Time::SetTimeScale(1);
    GameSFX::PlayerButtonSound();
    MenuManager::LoadMenu(MenuState::GamePlay);
    // The screen is not destroyed here, because the delayed call runs on this object; DelayRestart
    // removes it afterwards.
    Invoke(&PauseMenuListner::DelayRestart, 2);
}

void PauseMenuListner::DelayRestart() {
    GameSession& session = GameSession::Current();
    // Until the tutorial has been played, a restart leads into it whatever mode was paused. The
    // mode is set before the load so that the reloaded scene finds it.
    if (!GameConstants::GetPlayedTutorial()) {
        session.gameMode = GameMode::Tutorial;
    }
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
    engine::Destroy(gameObject());
}

void PauseMenuListner::OnClick_HomeBtn() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    if (GameLogic* logic = GameLogic::instance()) {
        logic->SetLoadingCanvas(true);
    }
    engine::Time::SetTimeScale(1);
    ShowInterstitialOutsideVersus();
    GameSFX::PlayerButtonSound();
    // Leaving the match stops both sources for good, where Start had only paused them.
    if (engine::AudioSource* audience = Audience()) {
        audience->Stop();
    }
    if (engine::AudioSource* ambience = Ambience()) {
        ambience->Stop();
    }
    GameSession::Current().loadKOScene = false;
    MenuManager::LoadMenu(MenuState::LoadingMenu);
}

void PauseMenuListner::OnClick_FreeCardBtn() {
    // The offer is asked about again because Start looked only once, and it may have lapsed while
    // the screen stood open.
    if (leaving_ || !FreeTryPowerCard::Offered()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    if (!MenuManager::LoadMenu(MenuState::FreeTryCardMenu)) {
        return;
    }
    // Set only after the load succeeded: a refused state leaves the pause screen up with its
    // buttons still working. The time scale is not touched, so the match stays frozen under the
    // offer.
    leaving_ = true;
    toFreeCard_ = true;
    engine::Destroy(gameObject());
}

void PauseMenuListner::ResumeMatch() {
    // Static because the pause screen was destroyed when the offer opened. It therefore also does
    // what OnDestroy skipped then: music off, and the tick back if the match had started it.
    engine::Time::SetTimeScale(1);
    MenuManager::LoadMenu(MenuState::GamePlay);
    if (engine::AudioSource* ambience = Ambience()) {
        ambience->Play();
    }
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        hud->TurnOnUI();
    }
    GameSFX::SetBGMusic(false);
    const GameLogic* logic = GameLogic::instance();
    if (logic != nullptr && logic->clockTickStarted) {
        GameSFX::ClockTickSound(true);
    }
}

void PauseMenuListner::OnVSModeEnd() {
    // Set before Destroy so that OnDestroy does not start the clock ticking again for a finished
    // match.
    vsMatchEnded = true;
    engine::Destroy(gameObject());
}

void PauseMenuListner::OnDestroy() {
    if (toFreeCard_) {
        return;  // still paused: the offer brings the match back
    }
    GameSFX::SetBGMusic(false);
    const GameLogic* logic = GameLogic::instance();
    // The tick comes back only if the match had started it before the pause.
    if (logic != nullptr && logic->clockTickStarted && !vsMatchEnded) {
        GameSFX::ClockTickSound(true);
    }
}
