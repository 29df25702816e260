/*
 * Polls the preferences store every frame until it first reports a save problem, then builds the
 * notice under this object and starts the coroutine that removes it. Create hands back the live
 * instance if the session has one.
 */
#include "game/presentation/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameSession.h"

SaveNotice* SaveNotice::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<SaveNotice>() : nullptr;
}

SaveNotice& SaveNotice::Create() {
    if (SaveNotice* live = instance()) {
        return *live;
    }
    return engine::CreateObject("SaveNotice").AddComponent<SaveNotice>();
}

void SaveNotice::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
    engine::DontDestroyOnLoad(gameObject());
}

void SaveNotice::OnDestroy() {
    // A duplicate destroyed in Awake was never published, so it must not withdraw anything.
    if (GameSession* session = GameSession::Find(); session != nullptr && published_) {
        session->Withdraw(*this);
    }
}

void SaveNotice::Update() {
    if (shown_ || engine::Prefs::Store().saveProblem().empty()) {
        return;
    }
    // Set before the build, so a layout that cannot be built is tried once and not again, with its
    // error line, every frame.
    shown_ = true;
    notice_ = ScreenLayout::Load(kLayout).Build({});
    if (engine::GameObject* built = notice_.Get()) {
        built->transform().SetParent(&transform(), false);
        StartCoroutine(Expire());
    }
}

engine::Routine SaveNotice::Expire() {
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    if (engine::GameObject* shown = notice_.Get()) {
        engine::Destroy(*shown);
    }
    notice_.Reset();
}
