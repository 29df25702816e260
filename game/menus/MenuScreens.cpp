#include "game/menus/MenuScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/menus/HeaderListner.h"
#include "game/menus/MainMenuListner.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/ScreenLayout.h"

namespace {

struct Screen {
    const char* layout;
    std::string path;
    void (*build)(engine::GameObject& root);
};

const Screen* Screens() {
    static const Screen screens[] = {
        {MainMenuListner::kLayout, MenuManager::ScreenPath(MenuState::MainMenu),
         [](engine::GameObject& root) { root.AddComponent<MainMenuListner>(); }},
        {HeaderListner::kLayout, MenuManager::kHeaderPath,
         [](engine::GameObject& root) { root.AddComponent<HeaderListner>(); }},
        {nullptr, {}, nullptr},
    };
    return screens;
}

}  // namespace

void MenuScreens::Register() {
    for (const Screen* s = Screens(); s->layout != nullptr; ++s) {
        const ScreenLayout layout = ScreenLayout::Load(s->layout);
        if (!layout.ok()) {
            engine::Log::Error("menus: " + s->path + " left out: " + layout.error());
            continue;
        }
        engine::Resources::Register(s->path, s->build);
    }
}

void MenuScreens::Unregister() {
    for (const Screen* s = Screens(); s->layout != nullptr; ++s) {
        engine::Resources::Unregister(s->path);
    }
}
