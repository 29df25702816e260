#include "game/menus/MenuScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/menus/LoadingListner.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuSceneHandler.h"
#include "game/menus/SceneLoader.h"
#include "game/state/PlayerProfile.h"

namespace {

template <class Controller>
void Screen(MenuState state) {
    engine::Resources::Register(MenuManager::ScreenPath(state),
                                [](engine::GameObject& root) { root.AddComponent<Controller>(); });
}

}  // namespace

void MenuScreens::Register(engine::Engine& engine) {
    Screen<LoadingListner>(MenuState::LoadingMenu);

    engine.scenes().Register("Splash", [](engine::Engine& e) {
        e.CreateObject("SceneLoader").AddComponent<SceneLoader>().delay = 1.5f;
    });
    engine.scenes().Register("Menus", [](engine::Engine& e) {
        // The catalog and the state machine outlive the scene; their copies remove themselves.
        e.CreateObject("PlayerProfile").AddComponent<PlayerProfile>();
        e.CreateObject("MenuManager").AddComponent<MenuManager>();
        e.CreateObject("MenuSceneHandler").AddComponent<MenuSceneHandler>();
        // The sky behind the screens, until a stadium stands there.
        e.CreateObject("Camera").AddComponent<engine::Camera>().fog = false;
    });
}
