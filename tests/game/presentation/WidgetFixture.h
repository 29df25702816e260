#pragma once
// The screen widgets on a bare interface: an engine with its UISystem on a 1920 x 1080 screen
// (one canvas unit a pixel), a fresh session and an in-memory save, on the virtual clock.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/state/GameSession.h"

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        engine::Random::InitState(7);
        ui = &engine.AddSystem<engine::UISystem>();
        ui->SetScreenSize(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
        session = &engine.AddSystem<GameSession>();
        engine::Time::SetTimeScale(1);
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // A child interface node of parent (the canvas unless given) with a fixed size at the
    // parent's top-left corner.
    engine::GameObject& Node(const char* name, engine::Vec2 size, engine::Vec2 position = {},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().SetParent(&(parent != nullptr ? *parent : *canvas).transform(), false);
        engine::RectTransform::Of(o).SetFixed(engine::Anchor::TopLeft, size, position);
        return o;
    }
    // Frames of 1/100 s, so times come out exact enough to compare.
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    static constexpr float kFrame = 0.01f;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::UISystem* ui = nullptr;
    GameSession* session = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::LogCapture log;
};
