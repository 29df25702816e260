#pragma once
// The graphics level a device starts at, first matching rule: a low battery, an old phone OS or
// little memory gives VERYLOW; otherwise LOW, and MEDIUM with at least 3048 MB of system memory.
// A renderer that draws on the CPU is never set above LOW: its every pixel is the game's own
// work. A level chosen in the settings wins over the rule (see SettingMenu).

#include "game/menus/SettingMenu.h"
#include "platform/device/DeviceFacts.h"

class GameQualityManager {
public:
    // The level for these facts, with the debug line that says why.
    static SettingMenu::MyGraphics Choose(const platform::DeviceFacts& device,
                                          bool softwareRenderer);
    // Chooses and applies (SettingMenu::SetQuality).
    static void SetGraphicsAPI(const platform::DeviceFacts& device, bool softwareRenderer);
};
