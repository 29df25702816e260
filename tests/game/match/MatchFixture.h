#pragma once
// A match scene on real physics and navigation, on the virtual clock, with an in-memory save.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UISystem.h"
#include "game/match/Disc.h"
#include "game/match/FootballerBody.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEvents.h"
#include "game/match/MatchScene.h"
#include "game/match/MatchTemplates.h"
#include "game/state/GameSession.h"

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        engine::Random::InitState(7);
        engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::NavMeshSystem>();
        ui = &engine.AddSystem<engine::UISystem>();
        ui->SetScreenSize(1280, 720);
        session = &engine.AddSystem<GameSession>();
        engine::Time::SetTimeScale(1);
        MatchTemplates::Register();
        ASSERT_TRUE(MatchScene::Register(engine));
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // Loads the scene and runs its first frame, so every Start has run.
    GameLogic& LoadMatch() {
        engine.scenes().LoadScene("Match");
        cues.clear();
        Events().cue.Add([this](MatchCue cue) { cues.push_back(cue); });
        engine.Step(kFrame);
        GameLogic* logic = GameLogic::instance();
        EXPECT_NE(logic, nullptr);
        return *logic;
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    // The match's events; the scene must be loaded.
    static MatchEvents& Events() { return *MatchEvents::Of(); }
    static GameLogic& Logic() { return *GameLogic::instance(); }
    // How many times the match cued this sound moment since it loaded.
    int Cued(MatchCue cue) const {
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
    // What a goal trigger does: the ball is out of play at once, then everyone hears the goal.
    static void ScoreGoal(bool isPlayerGoal) {
        if (Logic().CountGoal(isPlayerGoal)) {
            Events().isGoal.Raise(isPlayerGoal);
        }
    }
    // Whether the footballers and the ball move (the driver switches them together).
    static bool MoversEnabled(const GameLogic& logic) { return MoversAre(logic, true); }
    static bool MoversDisabled(const GameLogic& logic) { return MoversAre(logic, false); }
    static bool MoversAre(const GameLogic& logic, bool enabled) {
        for (const engine::Component* c :
             {static_cast<const engine::Component*>(logic.player->GetComponent<FootballerBody>()),
              static_cast<const engine::Component*>(logic.enemy->GetComponent<FootballerBody>()),
              static_cast<const engine::Component*>(
                  logic.enemy->GetComponent<engine::NavMeshAgent>()),
              static_cast<const engine::Component*>(logic.disc->GetComponent<Disc>())}) {
            if (c == nullptr || c->enabled() != enabled) {
                return false;
            }
        }
        return true;
    }
    static bool Playing() {
        const GameLogic* logic = GameLogic::instance();
        return logic != nullptr && logic->isPlayingGame();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::UISystem* ui = nullptr;
    GameSession* session = nullptr;  // a fresh one for every test
    std::vector<MatchCue> cues;
};
