// A device-settings document from any bytes, as the remote settings could deliver it: refused
// with a message, or read into settings that write out and read back as the same settings; the
// low-end device list likewise. A read document then classifies three devices (a flagship, an
// old low-memory phone, a desktop that tells nothing) and the switches stay within their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdConstants.h"
#include "game/ads/DeviceSettings.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/state/GameSession.h"

namespace {

platform::DeviceFacts Device(const char* os, int ram, int gfx, float battery) {
    platform::DeviceFacts f;
    f.operatingSystem = os;
    f.systemMemoryMB = ram;
    f.graphicsMemoryMB = gfx;
    f.batteryLevel = battery;
    return f;
}

void Classify(const std::string& document) {
    static const platform::DeviceFacts devices[] = {
        Device("Android OS 12 / API-31", 8192, 2048, 0.9f),
        Device("Android OS 8.1 / API-27", 1024, 128, 0.05f),
        Device("Linux 6.1.0 x86_64", 16000, -1, -1.0f),
    };
    // One engine for the whole run (the device step keeps nothing between documents), never
    // destroyed: at exit it would outlive the handle table it resolves through.
    static engine::Engine* engine = new engine::Engine;
    static DeviceSettingsManager* device = [] {
        engine->AddSystem<GameSession>();
        return &engine->CreateObject("Framework").AddComponent<DeviceSettingsManager>();
    }();
    for (const platform::DeviceFacts& facts : devices) {
        AdConstants::Get() = AdConstants{};
        device->facts = [facts] { return facts; };
        device->deviceSettingsJson = document;
        device->ApplyDeviceSettings();
        if (AdConstants::Get().adDelay < 0) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    DeviceSettings settings;
    if (!DeviceSettings::Parse(text, "fuzz", settings, error)) {
        if (error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
    } else {
        DeviceSettings again;
        std::string why;
        const std::string written = settings.ToJson();
        if (!DeviceSettings::Parse(written, "again", again, why) || again.ToJson() != written) {
            __builtin_trap();  // what we write, we read back unchanged
        }
        Classify(std::string(text));
    }
    LowEndDevicesRoot lowEnd;
    error.clear();
    if (!LowEndDevicesRoot::Parse(text, "fuzz", lowEnd, error)) {
        if (error.empty()) {
            __builtin_trap();
        }
    } else {
        LowEndDevicesRoot again;
        if (!LowEndDevicesRoot::Parse(lowEnd.ToJson(), "again", again, error) ||
            again.Devices != lowEnd.Devices) {
            __builtin_trap();
        }
    }
    return 0;
}
