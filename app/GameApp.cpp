#include "app/GameApp.h"

#include <chrono>

#include "app/AutoplayBot.h"
#include "app/MatchTimeline.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UISystem.h"
#include "game/match/MatchScene.h"
#include "game/match/MatchTemplates.h"
#include "game/menus/MenuManager.h"
#include "game/modes/GameModeManager.h"
#include "game/state/Catalog.h"

using engine::Log;
using engine::Str;

bool GameApp::Init(const Options& options) {
    options_ = options;
    Log::SetPrintLevel(options.logLevel);

    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    Log::Debug(Str("seed ", seed));

    if (!options.dataDir.empty()) {
        engine::Paths::SetDataDir(options.dataDir);
    }
    store_ = engine::KeyValueStore::Open(engine::Paths::DataDir() / "save.db");
    engine::Prefs::Use(store_.get());

    if (!Catalog::Shared().ok()) {
        Log::Error("the game's content is damaged; reinstall or check " +
                   engine::Paths::Content("catalog.json").string());
        return false;
    }

    engine_ = std::make_unique<engine::Engine>();
    engine_->AddSystem<engine::PhysicsWorld>();
    engine_->AddSystem<engine::NavMeshSystem>();
    engine_->AddSystem<engine::UISystem>().SetScreenSize(1920, 1080);
    MatchTemplates::Register();
    if (!MatchScene::Register(*engine_)) {
        return false;
    }
    GameModeManager::gameMode = options.mode;
    engine_->scenes().sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); });
    return true;
}

void GameApp::OnSceneLoaded(const std::string& name) {
    if (name != "Match") {
        return;
    }
    engine::GameObject& watcher = engine_->CreateObject("Timeline");
    timeline_ = watcher.AddComponent<MatchTimeline>(options_.timeline ? stdout : nullptr);
    if (options_.autoplay) {
        watcher.AddComponent<AutoplayBot>();
    }
}

int GameApp::Run() {
    if (!engine_->scenes().LoadScene(options_.scene)) {
        return 2;
    }
    if (options_.seconds) {
        engine_->RunFor(*options_.seconds, kFrameDt);
        Log::Debug(Str("stopped after ", *options_.seconds, " s"));
        return 0;
    }
    if (!options_.autoplay) {
        engine_->RunFor(kDefaultHeadlessSeconds, kFrameDt);
        return 0;
    }
    // A whole match: until the result menu has been asked for, which happens 3 s of real time
    // after the result.
    const int requestsBefore = MenuManager::menuRequests;
    const bool over = engine_->RunUntil(
        [&] { return timeline_ && timeline_->decided() && MenuManager::menuRequests > requestsBefore; },
        kMatchTimeLimit, kFrameDt);
    if (!over) {
        Log::Error(Str("the match did not end within ", kMatchTimeLimit, " s"));
        return 1;
    }
    return 0;
}

void GameApp::Shutdown() {
    engine_.reset();
    if (store_) {
        store_->Flush();
    }
    engine::Prefs::Use(nullptr);
    store_.reset();
}

const MatchTimeline* GameApp::timeline() const { return timeline_.Get(); }
