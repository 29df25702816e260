/*
 * Gives each test its own engine with physics, navigation and UI, and loads the match scene into
 * it on request. SetUp attaches the save and resets the game's statics, LoadMatch brings up the
 * scene, and Run moves it on in fixed frames. A derived fixture that overrides SetUp or TearDown
 * has to call the version here as well.
 */
#pragma once
// A match scene on real physics and navigation, on the virtual clock, with an in-memory save.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UISystem.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchScene.h"
#include "game/match/MatchTemplates.h"
#include "game/modes/GameModeManager.h"
#include "game/modes/TutorialManger.h"

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        // The fixed seed makes the engine's random numbers repeat from run to run.
        engine::Random::InitState(7);
        engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::NavMeshSystem>();
        ui = &engine.AddSystem<engine::UISystem>();
        ui->SetScreenSize(1280, 720);
        engine::Time::SetTimeScale(1);
        MatchTemplates::Register();
        ASSERT_TRUE(MatchScene::Register(engine));
        // Statics survive from one test to the next in the same process, so each test starts by
        // resetting them.
        GameModeManager::gameMode = GameModeManager::Mode::Match;
        TutorialManger::state = TutorialManger::TutorialState::Idle;
        GameLogic::isPlayingGame = false;
    }
    void TearDown() override {
        GameModeManager::gameMode = GameModeManager::Mode::Match;
        // Prefs was given a plain pointer, so it is detached before `store` is destroyed with the
        // fixture.
        engine::Prefs::Use(nullptr);
    }

    // Loads the scene and runs its first frame, so every Start has run.
    GameLogic& LoadMatch() {
        engine.scenes().LoadScene("Match");
        engine.Step(kFrame);
        GameLogic* logic = GameLogic::instance.Get();
        EXPECT_NE(logic, nullptr);
        return *logic;
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::UISystem* ui = nullptr;
};
