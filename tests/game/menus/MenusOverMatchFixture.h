#pragma once
// A real match with the menus' screens created over it as the state machine would create
// them, and, when a test asks, an ad controller on the scripted network.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "game/ads/AdController.h"
#include "game/menus/MenuScreens.h"
#include "game/state/GameConstants.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/game/match/MatchFixture.h"

class MenusOverMatchFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        MenuScreens::Register();
        session->menuRequested.Add([](MenuState state) {
            if (const engine::Prefab* screen =
                    engine::Resources::Load(std::string("Menus/") + MenuStateName(state))) {
                engine::Instantiate(*screen);
            }
        });
        session->screenExists = [](MenuState state) {
            return state == MenuState::GamePlay ||
                   engine::Resources::Load(std::string("Menus/") + MenuStateName(state)) != nullptr;
        };
        GameConstants::TutorialCompleted(1);
    }
    void TearDown() override {
        if (ads_) {
            engine.Destroy(*ads_);
            engine.Step(kFrame);
        }
        MenuScreens::Unregister();
        MatchFixture::TearDown();
    }
    // Every rewarded ad watched to its reward; it survives the match's scene loads.
    void StartAds() {
        engine::GameObject& holder = engine.CreateObject("AdController");
        engine::DontDestroyOnLoad(holder);
        AdController& ads = holder.AddComponent<AdController>(true);
        auto network = std::make_unique<platform::ScriptedAdNetwork>();
        net = network.get();
        ads.SetNetwork(std::move(network));
        ads.StartAdController();
        for (int i = 0; i < 3; ++i) {
            engine.Step(kFrame);
        }
        Run(1.1);
        ads_ = holder;
    }

    engine::Ref<engine::GameObject> ads_;
    platform::ScriptedAdNetwork* net = nullptr;  // the controller's, while ads_ lives
};
