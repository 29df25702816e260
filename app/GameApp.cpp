#include "app/GameApp.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Prefs.h"
#include "game/match/MatchScene.h"
#include "game/match/MatchTemplates.h"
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
    MatchTemplates::Register();
    if (!MatchScene::Register(*engine_)) {
        return false;
    }
    GameModeManager::gameMode = options.mode;
    return true;
}

int GameApp::Run() {
    if (!engine_->scenes().LoadScene(options_.scene)) {
        return 2;
    }
    const double seconds = options_.seconds.value_or(kDefaultHeadlessSeconds);
    engine_->RunFor(seconds, kFrameDt);
    Log::Debug(Str("stopped after ", seconds, " s"));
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
