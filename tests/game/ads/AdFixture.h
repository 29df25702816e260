#pragma once
// The ad framework on the real engine, headless, on the virtual clock: a controller on the
// scripted network, a fresh session and an in-memory save. Callbacks the network produces are
// handled in the controller's Update, so a test steps frames to see them land.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/state/GameSession.h"
#include "platform/ads/ScriptedAdNetwork.h"

class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        engine::Prefs::Use(nullptr);
        engine::Time::SetTimeScale(1);
    }
    // A controller on a scripted network; configure runs before the network starts.
    AdController& Start(const std::function<void(AdController&)>& configure = {}) {
        engine::GameObject& holder = engine.CreateObject("AdController");
        AdController& ads = holder.AddComponent<AdController>(true);
        auto scripted = std::make_unique<platform::ScriptedAdNetwork>();
        net = scripted.get();
        ads.SetNetwork(std::move(scripted));
        if (configure) {
            configure(ads);
        }
        ads.StartAdController();
        Step(3);   // initialised, the kinds started and their first loads answered
        Run(1.1);  // past the pacing that starts with each kind
        return ads;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    // The network reports an event of the ad on screen.
    void Push(platform::AdCallback::Kind kind, platform::AdFormat format, const std::string& unit) {
        net->Push(kind, format, unit);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    platform::ScriptedAdNetwork* net = nullptr;
};
