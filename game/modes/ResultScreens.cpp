/*
 * Loads one layout and registers it under a path for each state in kStates, as a builder that adds
 * a MatchEndListner and has it make the interface.
 */
#include "game/modes/ResultScreens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/modes/MatchEndListner.h"
#include "game/presentation/ScreenLayout.h"

namespace {

// Register() and Unregister() both walk this list, so a state added here is covered by both.
constexpr MenuState kStates[] = {MenuState::MatchEndMenu, MenuState::LoseSummaryMenu};

std::string ScreenPath(MenuState state) {
    return std::string("Menus/") + MenuStateName(state);
}

}  // namespace

bool ResultScreens::Register() {
    // Read once and checked now, so a damaged file shows at start-up, not after a match.
    auto layout = std::make_shared<ScreenLayout>(ScreenLayout::Load(kLayout));
    if (!layout->ok()) {
        engine::Log::Error("result screens not registered: " + layout->error());
        return false;
    }
    for (const MenuState state : kStates) {
        // The lambda's copy of the pointer keeps the layout alive after Register() returns.
        engine::Resources::Register(ScreenPath(state), [layout](engine::GameObject& root) {
            root.AddComponent<MatchEndListner>().BuildInterface(*layout);
        });
    }
    return true;
}

void ResultScreens::Unregister() {
    for (const MenuState state : kStates) {
        engine::Resources::Unregister(ScreenPath(state));
    }
}
