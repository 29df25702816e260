#pragma once
// The menu screens this build has, registered as the templates the MenuManager creates
// ("Menus/<State name>", and the header bar over them). The app calls Register once before
// the menus scene loads; a screen whose layout file is bad is left unregistered, with the
// builder's error in the log, so the menus refuse its state instead of showing a blank screen.

class MenuScreens {
public:
    static void Register();
    static void Unregister();
};
