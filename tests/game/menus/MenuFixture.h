#pragma once
// The front end headless: an engine with its UISystem on a 1920 x 1080 screen (one canvas unit
// a pixel), a fresh session and an in-memory save, the shipped menu screens registered and
// stand-ins (empty screens) for the states a test says exist. Buttons are pressed through the
// same pointer routing a finger uses, so a covered or hidden button cannot be pressed.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdController.h"
#include "game/menus/HeaderListner.h"
#include "game/menus/MainMenuListner.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuScreens.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "platform/ads/ScriptedAdNetwork.h"

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSave();
        engine::Input::Reset();
        ui = &engine.AddSystem<engine::UISystem>();
        ui->SetScreenSize(1920, 1080);
        engine::Time::SetTimeScale(1);
        MenuScreens::Register();
        engine.scenes().Register("Menus", [](engine::Engine& e) {
            e.CreateObject("MenuManager").AddComponent<MenuManager>();
        });
        engine.scenes().Register("Match", [](engine::Engine&) {});
    }
    void TearDown() override {
        if (ads_) {
            engine.Destroy(*ads_);
            Step();
        }
        StandIns({});
        MenuScreens::Unregister();
        engine::Prefs::Use(nullptr);
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
    }

    void FreshSave() {
        engine::Prefs::Use(nullptr);
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
    }
    // Empty screens for these states (and none for the other states without a shipped one).
    void StandIns(std::initializer_list<MenuState> states) {
        for (const MenuState s : standIns_) {
            engine::Resources::Unregister(MenuManager::ScreenPath(s));
        }
        standIns_.assign(states.begin(), states.end());
        for (const MenuState s : standIns_) {
            engine::Resources::Register(MenuManager::ScreenPath(s), [](engine::GameObject&) {});
        }
    }
    // Loads the menus scene and runs its first frame: the main menu and the header are up.
    MenuManager& OpenMenus() {
        engine.scenes().LoadScene("Menus");
        Step();
        MenuManager* menus = MenuManager::instance();
        EXPECT_NE(menus, nullptr);
        return *menus;
    }
    void Step() { engine.Step(kFrame); }
    // A controller on the scripted network, which plays every rewarded ad to its reward.
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    // The screen of that state as the only one, with its controller T.
    template <class T>
    T& OpenScreen(MenuState state) {
        if (!MenuManager::instance()) {
            OpenMenus();
        }
        Menus().CleanMenus();
        MenuManager::LoadMenu(state);
        Step();
        engine::GameObject* screen = Menus().currentScreen.Get();
        T* controller = screen != nullptr ? screen->GetComponent<T>() : nullptr;
        if (controller == nullptr) {
            ADD_FAILURE() << "no " << MenuStateName(state);
            std::abort();
        }
        return *controller;
    }
    // A controller on the scripted network, which plays every rewarded ad to its reward unless
    // the test scripts the shows otherwise.
    platform::ScriptedAdNetwork& StartAds() {
        engine::GameObject& holder = engine.CreateObject("AdController");
        AdController& ads = holder.AddComponent<AdController>(true);
        auto network = std::make_unique<platform::ScriptedAdNetwork>();
        network_ = network.get();
        ads.SetNetwork(std::move(network));
        ads.StartAdController();
        for (int i = 0; i < 3; ++i) {
            Step();
        }
        Run(1.1);
        ads_ = holder;
        return *network_;
    }

    MenuManager& Menus() { return *MenuManager::instance(); }
    MainMenuListner* Main() {
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<MainMenuListner>() : nullptr;
    }
    HeaderListner* Header() {
        engine::GameObject* header = Menus().header.Get();
        return header != nullptr ? header->GetComponent<HeaderListner>() : nullptr;
    }
    engine::Button* ButtonAt(const engine::Ref<engine::GameObject>& screen, std::string_view path) {
        engine::Button* button = ScreenLayout::Find<engine::Button>(screen, path).Get();
        EXPECT_NE(button, nullptr) << path;
        return button;
    }
    // A finger on the button; false when it could not be reached.
    bool Tap(const engine::Ref<engine::GameObject>& screen, std::string_view path) {
        engine::Button* button = ButtonAt(screen, path);
        return button != nullptr && ui->Tap(*button);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    static constexpr float kFrame = 0.01f;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    engine::UISystem* ui = nullptr;

    engine::Ref<engine::GameObject> ads_;
    platform::ScriptedAdNetwork* network_ = nullptr;  // the controller's, while ads_ lives

private:
    std::vector<MenuState> standIns_;
};
