#pragma once
// The front end this build has. Register() adds every menu screen as the template the
// MenuManager creates ("Menus/<State name>", and the header bar over them); a screen whose
// layout file is bad is left unregistered, with the builder's error in the log, so the menus
// refuse its state instead of showing a blank screen, and Register() answers false so that the
// game can stop at start rather than run into it. RegisterScenes() adds the "Splash" and
// "Menus" scenes. The app calls both once before the first scene loads.

namespace engine {
class Engine;
}

class MenuScreens {
public:
    static bool Register();  // false when a layout file was bad
    static void Unregister();
    static void RegisterScenes(engine::Engine& engine, float splashSeconds = 1.5f);
};
