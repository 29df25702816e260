/*
 * Puts a single line of text on screen and removes it again from a timed coroutine. The live
 * manager is found through the game session: Awake publishes the component there, instance() looks
 * it up and OnDestroy withdraws it. The state shared between calls is _toast, which ShowToast
 * fills and Expire clears, so a set reference means the screen is taken.
 */
#include "game/presentation/PluginCallbacksManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameSession.h"

PluginCallbacksManager* PluginCallbacksManager::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<PluginCallbacksManager>() : nullptr;
}

PluginCallbacksManager& PluginCallbacksManager::Create() {
    if (PluginCallbacksManager* live = instance()) {
        return *live;
    }
    return engine::CreateObject("PluginCallbacksManager").AddComponent<PluginCallbacksManager>();
}

void PluginCallbacksManager::Toast(const std::string& text) {
    if (PluginCallbacksManager* manager = instance()) {
        manager->ShowToast(nullptr, text);
    }
}

void PluginCallbacksManager::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        // published_ stays false on this path, so the rejected copy's OnDestroy leaves the live
        // manager's registration alone.
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
    engine::DontDestroyOnLoad(gameObject());
}

void PluginCallbacksManager::OnDestroy() {
    if (GameSession* session = GameSession::Find(); session != nullptr && published_) {
        session->Withdraw(*this);
    }
}

void PluginCallbacksManager::ShowToast(engine::Transform*, const std::string& text) {
    if (_toast) {
        return;
    }
    _toast = ScreenLayout::Load(kLayout).Build({});
    engine::GameObject* built = _toast.Get();
    if (built == nullptr) {
        // With nothing built, no coroutine starts and the next request tries again.
        return;
    }
    // Under the manager, so that it outlives the screen that asked and a scene load.
    built->transform().SetParent(&transform(), false);
    // A layout without this label still shows and expires.
    if (engine::Text* label = ScreenLayout::Find<engine::Text>(_toast, "Box/Label").Get()) {
        label->text = text;
    }
    StartCoroutine(Expire());
}

engine::Routine PluginCallbacksManager::Expire() {
    co_await engine::WaitForSecondsRealtime(kToastSeconds);
    if (engine::GameObject* shown = _toast.Get()) {
        engine::Destroy(*shown);
    }
    _toast.Reset();
}
