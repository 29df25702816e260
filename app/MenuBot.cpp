#include "app/MenuBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/state/GameSession.h"

std::vector<std::string> MenuBot::WayOn(MenuState state) {
    switch (state) {
        case MenuState::MainMenu:
            return {"PlayBtn"};
        case MenuState::MatchEndMenu:
        case MenuState::LoseSummaryMenu:
            return {"HomeBtn"};
        default:
            return {};
    }
}

void MenuBot::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void MenuBot::Update() {
    const GameSession& session = GameSession::Current();
    const MenuState state = session.currentState;
    if (state != shown_) {
        if (state == MenuState::GamePlay) {
            ++matchesStarted_;
        }
        shown_ = state;
        onScreen_ = 0;
    }
    const bool result = state == MenuState::MatchEndMenu || state == MenuState::LoseSummaryMenu;
    if (result && matchesStarted_ >= matchesWanted) {
        done_ = true;
    }
    if (done_ || state == MenuState::GamePlay) {
        return;
    }
    onScreen_ += engine::Time::unscaledDeltaTime();
    if (onScreen_ < lookTime) {
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    auto* ui = engine.GetSystem<engine::UISystem>();
    if (ui == nullptr) {
        return;
    }
    // The button a person would look for, among those showing now.
    for (const std::string& name : WayOn(state)) {
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name && button->interactable() && ui->Tap(*button)) {
                onScreen_ = 0;  // one tap per look
                return;
            }
        }
    }
}
