#pragma once
// The scenes and screens of the front end. Register() adds every screen that exists to the
// templates "Menus/<State>" the menu state machine creates, and the "Splash" and "Menus"
// scenes to the engine.

namespace engine {
class Engine;
}

class MenuScreens {
public:
    static void Register(engine::Engine& engine);
};
