/*
 * Runs the hub screen. Awake builds the layout, binds its buttons and does the opening work; after
 * that everything starts from a click handler. A handler for a way of playing stores the mode in
 * GameSession and hands LeaveFor an ordered route, while settings, shop and profile go through
 * OpenSideScreen. Both ask MenuManager for the new screen and set leaving_, which the handlers
 * that change screens test first. Locked modes show a pop-up that a coroutine hides again.
 */
#include "game/menus/MainMenuListner.h"

#include "game/ads/GameAnalytics.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/InappReviewManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/NetworkReachability.h"
#include "game/menus/PlayerSetter.h"
#include "game/modes/ModeRules.h"
#include "game/presentation/AlertMsg.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// The challenge played with power cards, so it goes through the power shop.
constexpr int kPowerCardChallenge = 7;
constexpr float kPulseScale = 1.08f;
constexpr float kPulseSeconds = 0.6f;

// With no screenExists hook every state counts as present. MenuManager::Awake installs the hook
// and its OnDestroy clears it.
bool Exists(MenuState state) {
    const GameSession& session = GameSession::Current();
    return !session.screenExists || session.screenExists(state);
}

}  // namespace

// BuildScreen has to come before ShowThumb, ShowNoInternet, StartAttentionPulse and ShowLevel,
// which read the Refs it fills. ShowThumb also has to run before OnceARun, which calls
// UpdateGameSession: the thumb is judged by the session figure as it stood when the menu opened.
void MainMenuListner::Awake() {
    // The run's own check where the app installed one, the same one the versus search asks.
    networkReachable = [] {
        const GameSession& session = GameSession::Current();
        return session.networkReachable ? session.networkReachable()
                                        : NetworkReachability::IsReachable();
    };
    // Back at the hub: the next match is the user's own unless two people join again.
    GameSession::Current().twoPlayer = false;
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::main_menu);
    BuildScreen();
    GameSFX::ClockTickSound(false);
    ShowThumb();
    if (GameSession& session = GameSession::Current(); session.noInternetNotice) {
        session.noInternetNotice = false;  // versus sent the player back here for want of one
        ShowNoInternet();
    }
    OnceARun();
    SoundManager::ApplySavedMute();
    StartAttentionPulse();
    ShowLevel();
}

void MainMenuListner::BuildScreen() {
    // The strings are the names the layout data uses for its handlers, so renaming one here means
    // renaming it there too.
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_PlayBtn", this, &MainMenuListner::OnClick_PlayBtn)
        .Add("OnClick_VSModeBtn", this, &MainMenuListner::OnClick_VSModeBtn)
        .Add("OnClick_KnockoutMode", this, &MainMenuListner::OnClick_KnockoutMode)
        .Add("OnClick_ChallengesMode", this, &MainMenuListner::OnClick_ChallengesMode)
        .Add("OnClick_TwoPlayers", this, &MainMenuListner::OnClick_TwoPlayers)
        .Add("OnClick_CustomizationMenu", this, &MainMenuListner::OnClick_CustomizationMenu)
        .Add("OnClick_SettingBtn", this, &MainMenuListner::OnClick_SettingBtn)
        .Add("OnClick_ShopBtn", this, &MainMenuListner::OnClick_ShopBtn)
        .Add("OnClick_PlayerProfileBtn", this, &MainMenuListner::OnClick_PlayerProfileBtn)
        .Add("OnClick_TurnOnVSMode", this, &MainMenuListner::OnClick_TurnOnVSMode)
        .Add("CleanPowerShopData", this, &MainMenuListner::CleanPowerShopData);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    engine::GameObject* built = screen.Get();
    // Without a layout the Refs filled below stay empty; their users test Get() first, so the rest
    // of Awake still runs.
    if (built == nullptr) {
        return;  // the builder said why; the menu stays empty rather than half made
    }
    built->transform().SetParent(&transform(), false);
    challengeBtn = ScreenLayout::Find(screen, "Modes/ChallengesBtn");
    vsMatchBtn = ScreenLayout::Find(screen, "Modes/VSModeBtn");
    koMatchBtn = ScreenLayout::Find(screen, "Modes/KnockoutBtn");
    VS_LockPopup = ScreenLayout::Find(screen, "Modes/VS_LockPopup");
    KO_LockPopup = ScreenLayout::Find(screen, "Modes/KO_LockPopup");
    challengesThumb = ScreenLayout::Find(screen, "ChallengesThumb");
    comingSoonPopup = ScreenLayout::Find(screen, "SoonPopup");
    // The profile button wears the player's avatar.
    if (const auto avatar = ScreenLayout::Find<engine::Image>(screen, "Tabs/PlayerProfileBtn")) {
        avatar->gameObject().AddComponent<PlayerSetter>().playerImage = avatar;
    }
    levelNoText = ScreenLayout::Find<engine::Text>(screen, "Level/LevelNo");
    alertMsg = ScreenLayout::Find(screen, "Alert");
    if (engine::GameObject* box = alertMsg.Get()) {
        // Added while shown: a component added to a hidden object that was awake already
        // would not wake when the object is shown.
        const bool shown = box->activeSelf();
        box->SetActive(true);
        AlertMsg& alert = box->AddComponent<AlertMsg>();
        alert.alertMsgTxt = ScreenLayout::Find<engine::Text>(screen, "Alert/Message");
        alert.exitBtn = ScreenLayout::Find(screen, "Alert/CloseBtn");
        alert.screenRoot = gameObjectRef();
        box->SetActive(shown);  // its buttons are bound each time it is shown
    }
}

void MainMenuListner::ShowThumb() {
    // This only hides: whether the thumb shows at first is up to the layout. With the challenges
    // not done, a session figure of 1 leaves it alone and 2 hides it.
    if (engine::GameObject* thumb = challengesThumb.Get()) {
        // Only in the very first run, before the challenges are done.
        if (GameConstants::GetChallengesCompleted() || GameConstants::GetGameSession() > 1) {
            thumb->SetActive(false);
        }
    }
}

void MainMenuListner::OnceARun() {
    GameSession& session = GameSession::Current();
    if (session.sessionStartFlag != 0) {
        return;
    }
    // Every other run may ask for a rating. A desktop has no review prompt of its own, so
    // the ask opens the game's rating dialog.
    if (GameConstants::GetGameSession() % 2 == 0) {
        // The figure is read before UpdateGameSession below: 2 and 4 get here, 1 and 3 do not.
        AdController* ads = AdController::instance();
        if (ads != nullptr && AdConstants::shouldDisplayRateMenu() && ads->iapInstance) {
            engine::Log::Debug("showing native rate us");
            ads->PromptRateMenu(false);
        } else {
            engine::Log::Debug("not showing native rate us");
        }
    }
    session.sessionStartFlag = 1;
    CleanPowerShopData();
    GameConstants::UpdateGameSession();
}

void MainMenuListner::StartAttentionPulse() {
    // The pulse follows the unlock order: the challenge button until the challenges are done, then
    // versus while there are 0 wins, then knockout from the first win on.
    const engine::Ref<engine::GameObject>& next =
        !GameConstants::GetChallengesCompleted() ? challengeBtn
        : GameConstants::GetVSWinCount() <= 0    ? vsMatchBtn
                                                 : koMatchBtn;
    if (engine::GameObject* button = next.Get()) {
        engine::Tween::Scale(*button, kPulseScale, kPulseSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaledTime();
    }
}

void MainMenuListner::ShowLevel() {
    if (engine::Text* label = levelNoText.Get()) {
        // The stored number counts from 0, so 0 is shown as level 1 and kPowerCardChallenge, 7, as
        // level 8.
        label->text = std::to_string(GameConstants::GetChallengeNo() + 1);
    }
}

void MainMenuListner::LoadAOA() {
    GameSession::Current().shouldLoadAOA = true;
    if (AdController::instance() != nullptr) {
        AppOpenAdManager::Instance().LoadAd();
    }
}

void MainMenuListner::LeaveFor(std::initializer_list<MenuState> route) {
    // Only the first state that exists is requested. With PowerShopMenu, VSModeMenu, LoadingMenu
    // and no power shop screen, VSModeMenu is requested and the loop ends there, even when the
    // request is refused. The test of leaving_ is the callers' part.
    for (const MenuState state : route) {
        if (!Exists(state)) {
            continue;
        }
        if (MenuManager::LoadMenu(state)) {
            // Set only once the request is accepted, so that after a refusal the buttons of the
            // menu still respond.
            leaving_ = true;
            engine::Destroy(gameObject());
        }
        return;
    }
    engine::Log::Error("main menu: no screen on the way to a match exists in this build");
}

void MainMenuListner::OpenSideScreen(MenuState state) {
    if (!Exists(state)) {
        ShowLocked(comingSoonPopup);
        return;
    }
    // The cleaning must come before LoadMenu: the request puts the new screen in currentScreen,
    // and cleaning afterwards would destroy the screen just opened. LeaveFor can close after its
    // request because it destroys its own root instead.
    if (MenuManager* menus = MenuManager::instance()) {
        leaving_ = true;
        menus->CleanMenus();
    }
    MenuManager::LoadMenu(state);
}

void MainMenuListner::ShowLocked(const engine::Ref<engine::GameObject>& popup) {
    engine::GameObject* shown = popup.Get();
    if (shown == nullptr || shown->activeSelf()) {
        return;  // one pop-up at a time; pressing again while it shows does nothing more
    }
    shown->SetActive(true);
    // One wait runs per showing, since a press meanwhile returns above: presses at 0 s and 1.5 s
    // still hide the pop-up at 2 s.
    DisableObjects(popup, kPopupSeconds);
}

void MainMenuListner::DisableObjects(engine::Ref<engine::GameObject> object, float seconds) {
    StartCoroutine(HideAfter(std::move(object), seconds));
}

// The Ref is taken by value so that it lives in the coroutine's frame through the wait. Get() is
// asked after the wait because the object may be gone by then.
engine::Routine MainMenuListner::HideAfter(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(false);
    }
}

void MainMenuListner::OnClick_PlayBtn() {
    if (leaving_) {
        return;
    }
    LoadAOA();
    GameSession::Current().gameMode = GameMode::Match;
    GameSFX::PlayerButtonSound();
    // GetMaxPowerCollection takes precedence over ShowStadiumPanel: at 1 the route is power shop,
    // then loading; at 0 it is stadium, then loading while the panel is on.
    if (GameConstants::GetMaxPowerCollection() > 0) {
        LeaveFor({MenuState::PowerShopMenu, MenuState::LoadingMenu});
    } else if (ShowStadiumPanel) {
        LeaveFor({MenuState::StadiumMenu, MenuState::LoadingMenu});
    } else {
        LeaveFor({MenuState::LoadingMenu});
    }
}

void MainMenuListner::OnClick_TwoPlayers() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession::Current().gameMode = GameMode::Match;
    LeaveFor({MenuState::TwoPlayerJoin});
}

void MainMenuListner::OnClick_VSModeBtn() {
    if (leaving_) {
        return;
    }
    LoadAOA();
    GameSFX::PlayerButtonSound();
    if (!GameConstants::GetChallengesCompleted()) {
        ShowLocked(VS_LockPopup);
        return;
    }
    GameSession::Current().gameMode = GameMode::VSMode;
    // An empty networkReachable counts as online. It is tested before the call because calling an
    // empty std::function throws.
    if (networkReachable && !networkReachable()) {
        VersusRules::RefuseOffline();
        ShowNoInternet();
        return;
    }
    if (GameConstants::GetMaxPowerCollection() > 0) {
        LeaveFor({MenuState::PowerShopMenu, MenuState::VSModeMenu, MenuState::LoadingMenu});
    } else {
        LeaveFor({MenuState::VSModeMenu, MenuState::LoadingMenu});
    }
}

void MainMenuListner::ShowNoInternet() {
    if (engine::GameObject* box = alertMsg.Get()) {
        box->SetActive(true);
        if (AlertMsg* alert = box->GetComponent<AlertMsg>()) {
            alert->SetAlertMsg(kNoInternetText);
        }
    }
}

void MainMenuListner::OnClick_KnockoutMode() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // A locked press returns before the ad request, the mode and AddKOMenuCount, so it is not
    // counted as a visit.
    if (GameConstants::GetVSWinCount() == 0) {
        ShowLocked(KO_LockPopup);
        return;
    }
    LoadAOA();
    GameSession::Current().gameMode = GameMode::Knockout;
    GameConstants::AddKOMenuCount();
    if (GameConstants::IsPlayerEnteredKO()) {
        LeaveFor({MenuState::KOAlertMsg, MenuState::KnockoutMenu, MenuState::LoadingMenu});
    } else {
        LeaveFor({MenuState::TeamSelectionMenu, MenuState::KnockoutMenu, MenuState::LoadingMenu});
    }
}

void MainMenuListner::OnClick_ChallengesMode() {
    if (leaving_) {
        return;
    }
    LoadAOA();
    GameSession::Current().gameMode = GameMode::Challenges;
    GameSFX::PlayerButtonSound();
    GameConstants::DeleteSelectedPowers();
    // A team of -1 means one must still be picked, and this comes first: challenge 7 without a
    // team goes to team selection, with a team to the power shop. Other challenges with a team go
    // to the stadium while ShowStadiumPanel is on.
    if (GameConstants::GetPlayerSelectedTeam() == -1) {
        LeaveFor({MenuState::TeamSelectionMenu, MenuState::LoadingMenu});
    } else if (GameConstants::GetChallengeNo() == kPowerCardChallenge) {
        LeaveFor({MenuState::PowerShopMenu, MenuState::LoadingMenu});
    } else if (ShowStadiumPanel) {
        LeaveFor({MenuState::StadiumMenu, MenuState::LoadingMenu});
    } else {
        LeaveFor({MenuState::LoadingMenu});
    }
}

void MainMenuListner::OnClick_CustomizationMenu() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // Asked here as well as in LeaveFor, because this route has no second state to fall back on:
    // LeaveFor would only log an error and the player would see nothing.
    if (!Exists(MenuState::CustomizationMenu)) {
        ShowLocked(comingSoonPopup);
        return;
    }
    LeaveFor({MenuState::CustomizationMenu});
}

void MainMenuListner::OnClick_SettingBtn() {
    if (!leaving_) {
        GameSFX::PlayerButtonSound();
        OpenSideScreen(MenuState::SettingsMenu);
    }
}

void MainMenuListner::OnClick_ShopBtn() {
    if (!leaving_) {
        GameSFX::PlayerButtonSound();
        OpenSideScreen(MenuState::ShopMenu);
    }
}

void MainMenuListner::OnClick_PlayerProfileBtn() {
    if (!leaving_) {
        GameSFX::PlayerButtonSound();
        OpenSideScreen(MenuState::PlayerProfileMenu);
    }
}

void MainMenuListner::OnClick_TurnOnVSMode() {
    GameConstants::WriteTogether([] {
        GameConstants::AddCoinsInTotal(5000);
        GameConstants::ChallengesCompleted();
    });
}

void MainMenuListner::CleanPowerShopData() {
    // OnceARun calls this too, so both counts return to 0 with the first menu of a run.
    GameConstants::Set3rdSlotAdCount(0);
    GameConstants::Set4thSlotAdCount(0);
}
