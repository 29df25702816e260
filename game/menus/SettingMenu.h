#pragma once
// The graphics level: VERYLOW, LOW or MEDIUM. The device rule picks one at start; a choice made
// in the settings is kept in the save ("GraphicsQuality") and wins over the rule from then on.
// Applying a level switches the renderer at once, without a restart.

class SettingMenu {
public:
    enum class MyGraphics { VERYLOW = 0, LOW = 1, MEDIUM = 2 };

    // The level in use this run (the session keeps it).
    static MyGraphics currentGraphics();
    // Applies level to the renderer, if there is one, and makes it the current one.
    static void SetQuality(MyGraphics level);
    // A player's choice: applied and kept.
    static void Choose(MyGraphics level);
    // The kept choice, if the player made one.
    static bool SavedChoice(MyGraphics& out);
    static const char* Name(MyGraphics level);
};
