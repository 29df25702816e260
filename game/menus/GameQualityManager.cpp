/*
 * Turns a device's battery, system name and memory into a starting graphics level and applies it.
 * Choose tries its rules in order, returns at the first that holds and logs the reason through
 * Say; SetGraphicsAPI passes the result to SettingMenu and pauses the audio at the lowest level.
 * Nothing is remembered between calls.
 */
#include "game/menus/GameQualityManager.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/presentation/SoundManager.h"

namespace {

using Level = SettingMenu::MyGraphics;

// Matched anywhere in the system's name, so a longer string such as "Android OS 8.1.0" is caught
// by "Android OS 8.1".
constexpr const char* kOldSystems[] = {"Android OS 5.0", "Android OS 5.1", "Android OS 6.0",
                                       "Android OS 7.0", "Android OS 8.0", "Android OS 8.1"};

void Say(const char* why, const platform::DeviceFacts& device, Level level) {
    // Two decimals of the battery fraction, such as 0.15; snprintf cuts anything longer than the
    // buffer.
    char battery[16];
    std::snprintf(battery, sizeof battery, "%.2f", static_cast<double>(device.batteryLevel));
    engine::Log::Debug(std::string(why) + battery +
                       " : Quality level : " + SettingMenu::Name(level));
}

}  // namespace

SettingMenu::MyGraphics GameQualityManager::Choose(const platform::DeviceFacts& device,
                                                   bool softwareRenderer) {
    // An unknown battery (a desktop on mains) is not a low one.
    if (device.batteryLevel >= 0 && device.batteryLevel < 0.2f) {
        Say("////////// Battry Low //////////// ", device, Level::VERYLOW);
        return Level::VERYLOW;
    }
    for (const char* old : kOldSystems) {
        if (device.operatingSystem.find(old) != std::string::npos) {
            Say("////////// Android 8 //////////// ", device, Level::VERYLOW);
            return Level::VERYLOW;
        }
    }
    // An unknown size must not pass for a small one, so it is ruled out before the comparison.
    // Exactly 512 MB still counts as little.
    const bool littleGraphics = device.graphicsMemoryMB != platform::DeviceFacts::kUnknown &&
                                device.graphicsMemoryMB <= 512;
    const bool littleSystem =
        device.systemMemoryMB != platform::DeviceFacts::kUnknown && device.systemMemoryMB <= 2048;
    if (littleGraphics || littleSystem) {
        Say("2GB RAM ", device, Level::VERYLOW);
        return Level::VERYLOW;
    }
    Say("RAM > 2GB  ", device, Level::LOW);
    // 2560 MB stays at LOW and 3048 MB reaches MEDIUM. A device that gets MEDIUM logs both this
    // reason and the one above.
    if (device.systemMemoryMB >= 3048 && !softwareRenderer) {
        Say("RAM > 3GB ", device, Level::MEDIUM);
        return Level::MEDIUM;
    }
    return Level::LOW;
}

void GameQualityManager::SetGraphicsAPI(const platform::DeviceFacts& device,
                                        bool softwareRenderer) {
    const Level level = Choose(device, softwareRenderer);
    SettingMenu::SetQuality(level);
    if (level == Level::VERYLOW) {
        // The lowest level saves the battery: silent until the main menu applies the saved
        // sound setting again.
        SoundManager::PauseAllAudio(true);
    }
}
