#include "game/menus/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void SceneLoader::Start() {
    StartCoroutine(LoadAfterDelay());
}

engine::Routine SceneLoader::LoadAfterDelay() {
    co_await engine::WaitForSecondsRealtime(delay);
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (!scenes.Has(sceneName)) {
        engine::Log::Error("splash: there is no scene '" + sceneName + "' to load");
        co_return;
    }
    scenes.LoadScene(sceneName);
}
