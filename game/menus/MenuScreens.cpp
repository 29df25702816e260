/*
 * Ties each menu screen's layout and resource path to the component that runs it, and sets up the
 * two scenes around them. Register checks the layouts and puts a template at each path, which is
 * where MenuManager later looks when a state is requested. RegisterScenes only stores the recipes
 * for the splash and menu scenes; their objects are created when a scene is loaded.
 */
#include "game/menus/MenuScreens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/menus/CustomizationMenu.h"
#include "game/menus/FreeTryPowerCard.h"
#include "game/menus/HeaderListner.h"
#include "game/menus/LoadingListner.h"
#include "game/menus/MainMenuListner.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuSceneHandler.h"
#include "game/menus/PauseMenuListner.h"
#include "game/menus/PlayerProfileListner.h"
#include "game/menus/PowerShopMenu.h"
#include "game/menus/RateDialogListener.h"
#include "game/menus/SceneLoader.h"
#include "game/menus/SettingListner.h"
#include "game/menus/ShopMenuListner.h"
#include "game/menus/StadiumSelectionListner.h"
#include "game/menus/TeamSelectionListner.h"
#include "game/menus/TwoPlayerJoinListner.h"
#include "game/modes/KnockoutModeListner.h"
#include "game/modes/VSModeListner.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/PlayerProfile.h"

namespace {

// One row of the table. The build step is a plain function pointer, so the lambdas in the rows
// must not capture anything.
struct Screen {
    const char* layout;
    std::string path;
    void (*build)(engine::GameObject& root);
};

const Screen* Screens() {
    // The table is built on the first call, because its paths are put together at run time by
    // ScreenPath. The last row, with a null layout, ends the loops in Register and Unregister, so
    // new rows go above it. A layout may serve several paths, as the pause layout does for
    // PauseMenu and VSModePauseMenu, and one component may serve two layouts, as VSModeListner
    // does with true passed for its summary.
    static const Screen screens[] = {
        {MainMenuListner::kLayout, MenuManager::ScreenPath(MenuState::MainMenu),
         [](engine::GameObject& root) { root.AddComponent<MainMenuListner>(); }},
        {HeaderListner::kLayout, MenuManager::kHeaderPath,
         [](engine::GameObject& root) { root.AddComponent<HeaderListner>(); }},
        {LoadingListner::kLayout, MenuManager::ScreenPath(MenuState::LoadingMenu),
         [](engine::GameObject& root) { root.AddComponent<LoadingListner>(); }},
        {SettingListner::kLayout, MenuManager::ScreenPath(MenuState::SettingsMenu),
         [](engine::GameObject& root) { root.AddComponent<SettingListner>(); }},
        {PlayerProfileListner::kLayout, MenuManager::ScreenPath(MenuState::PlayerProfileMenu),
         [](engine::GameObject& root) { root.AddComponent<PlayerProfileListner>(); }},
        {ShopMenuListner::kLayout, MenuManager::ScreenPath(MenuState::ShopMenu),
         [](engine::GameObject& root) { root.AddComponent<ShopMenuListner>(); }},
        {PauseMenuListner::kLayout, MenuManager::ScreenPath(MenuState::PauseMenu),
         [](engine::GameObject& root) { root.AddComponent<PauseMenuListner>(); }},
        {PauseMenuListner::kLayout, MenuManager::ScreenPath(MenuState::VSModePauseMenu),
         [](engine::GameObject& root) { root.AddComponent<PauseMenuListner>(); }},
        {PowerShopMenu::kLayout, MenuManager::ScreenPath(MenuState::PowerShopMenu),
         [](engine::GameObject& root) { root.AddComponent<PowerShopMenu>(); }},
        {FreeTryPowerCard::kLayout, MenuManager::ScreenPath(MenuState::FreeTryCardMenu),
         [](engine::GameObject& root) { root.AddComponent<FreeTryPowerCard>(); }},
        {CustomizationMenu::kLayout, MenuManager::ScreenPath(MenuState::CustomizationMenu),
         [](engine::GameObject& root) { root.AddComponent<CustomizationMenu>(); }},
        {RateDialogListener::kLayout, RateDialogListener::kTemplate,
         [](engine::GameObject& root) { root.AddComponent<RateDialogListener>(); }},
        {TeamSelectionListner::kLayout, MenuManager::ScreenPath(MenuState::TeamSelectionMenu),
         [](engine::GameObject& root) { root.AddComponent<TeamSelectionListner>(); }},
        {StadiumSelectionListner::kLayout, MenuManager::ScreenPath(MenuState::StadiumMenu),
         [](engine::GameObject& root) { root.AddComponent<StadiumSelectionListner>(); }},
        {KnockoutModeListner::kLayout, MenuManager::ScreenPath(MenuState::KnockoutMenu),
         [](engine::GameObject& root) { root.AddComponent<KnockoutModeListner>(); }},
        {KOAlertMsg::kLayout, MenuManager::ScreenPath(MenuState::KOAlertMsg),
         [](engine::GameObject& root) { root.AddComponent<KOAlertMsg>(); }},
        {KOFinalAlert::kLayout, KOFinalAlert::kTemplate,
         [](engine::GameObject& root) { root.AddComponent<KOFinalAlert>(); }},
        {VSModeListner::kSearchLayout, MenuManager::ScreenPath(MenuState::VSModeMenu),
         [](engine::GameObject& root) { root.AddComponent<VSModeListner>(); }},
        {VSModeListner::kSummaryLayout, MenuManager::ScreenPath(MenuState::VSModeSummary),
         [](engine::GameObject& root) { root.AddComponent<VSModeListner>(true); }},
        {TwoPlayerJoinListner::kLayout, MenuManager::ScreenPath(MenuState::TwoPlayerJoin),
         [](engine::GameObject& root) { root.AddComponent<TwoPlayerJoinListner>(); }},
        {nullptr, {}, nullptr},
    };
    return screens;
}

}  // namespace

bool MenuScreens::Register() {
    // False means at least one screen was left out; the rest are registered all the same, so the
    // caller may carry on with fewer screens.
    bool all = true;
    for (const Screen* s = Screens(); s->layout != nullptr; ++s) {
        // The layout is loaded here only to find out whether it is sound, and is then dropped. A
        // screen left out has no template, so HasScreen answers false for its state and the main
        // menu's routes pass over it.
        const ScreenLayout layout = ScreenLayout::Load(s->layout);
        if (!layout.ok()) {
            engine::Log::Error("menus: " + s->path + " left out: " + layout.error());
            all = false;
            continue;
        }
        engine::Resources::Register(s->path, s->build);
    }
    return all;
}

void MenuScreens::Unregister() {
    // Goes through the whole table, including paths that Register left out over a bad layout.
    for (const Screen* s = Screens(); s->layout != nullptr; ++s) {
        engine::Resources::Unregister(s->path);
    }
}

void MenuScreens::RegisterScenes(engine::Engine& engine, float splashSeconds) {
    // The delay is captured by value because the lambda is kept and runs after this call has
    // returned. The splash layout is built with no handlers, and SceneLoader receives the delay.
    engine.scenes().Register("Splash", [splashSeconds](engine::Engine& e) {
        e.CreateObject("Camera").AddComponent<engine::Camera>().fog = false;
        ScreenLayout::Load("Splash").Build({});
        e.CreateObject("SceneLoader").AddComponent<SceneLoader>().delay = splashSeconds;
    });
    engine.scenes().Register("Menus", [](engine::Engine& e) {
        // The catalog and the state machine outlive the scene; their copies remove themselves.
        e.CreateObject("PlayerProfile").AddComponent<PlayerProfile>();
        // From the second load on, the new manager fails to publish itself in Awake and is
        // destroyed, so the first one keeps its state and its subscriptions.
        e.CreateObject("MenuManager").AddComponent<MenuManager>();
        // This one is made afresh with each load, and that is what lets its Start choose a screen
        // every time the player comes back from a match.
        e.CreateObject("MenuSceneHandler").AddComponent<MenuSceneHandler>();
        // The sky behind the screens, until a stadium stands there.
        e.CreateObject("Camera").AddComponent<engine::Camera>().fog = false;
    });
}
