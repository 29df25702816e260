#pragma once
// What the device tells about itself, for the device-profile rules: the operating system's
// description, system and graphics memory and the battery level.
//
// On a desktop: the description is uname's "<system> <release> <machine>" (for example
// "Linux 6.1.0-18-amd64 x86_64"), so the rules named after a phone's OS version never match it
// and only the rules for any OS apply. Graphics memory comes from the driver's memory
// extensions when a GL context is current, else it is unknown. A machine on mains power, or
// one without a battery, counts as full.
//
// A profile file replaces all of it, so a given phone can be played on a desktop:
//     {"os": "Android OS 10 / API-29", "systemMemoryMB": 2048, "graphicsMemoryMB": 512,
//      "batteryLevel": 0.4}

#include <filesystem>
#include <string>

namespace platform {

struct DeviceFacts {
    static constexpr int kUnknown = -1;

    std::string operatingSystem;
    int systemMemoryMB = kUnknown;
    int graphicsMemoryMB = kUnknown;
    float batteryLevel = kUnknown;  // 0..1; negative when unknown

    // This machine, now.
    static DeviceFacts Query();
    // A profile file; false with a message naming the file and the field.
    static bool LoadProfile(const std::filesystem::path& file, DeviceFacts& out,
                            std::string& error);
    std::string Describe() const;
};

}  // namespace platform
