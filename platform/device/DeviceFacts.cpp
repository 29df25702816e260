/*
 * Gathers the operating system's description, memory sizes and battery level, either from the
 * running machine or from a profile file. Query starts from a record of unknowns and overwrites
 * what uname, SDL and the GL driver can tell, so a source that fails leaves its field unknown or
 * empty. Graphics memory is found only if Query runs on a thread with a current GL context.
 */
#include "platform/device/DeviceFacts.h"

#include <SDL.h>
#include <sys/utsname.h>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace platform {
namespace {

// NVIDIA and AMD report the card's memory through their own extensions; Mesa and others do
// not, and the amount stays unknown.
int GraphicsMemoryMB() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return DeviceFacts::kUnknown;
    }
    using GetIntegerv = void (*)(unsigned int, int*);
    auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (get == nullptr) {
        return DeviceFacts::kUnknown;
    }
    // Four slots because the ATI query writes four values; the NVIDIA one fills only the first. A
    // reading of 8388608 KB gives 8192 MB.
    int kb[4] = {0, 0, 0, 0};
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
        get(0x9047, kb);  // dedicated video memory, KB
        return kb[0] > 0 ? kb[0] / 1024 : DeviceFacts::kUnknown;
    }
    if (SDL_GL_ExtensionSupported("GL_ATI_meminfo")) {
        get(0x87FC, kb);  // free texture memory, KB (the total is not told)
        return kb[0] > 0 ? kb[0] / 1024 : DeviceFacts::kUnknown;
    }
    return DeviceFacts::kUnknown;
}

float BatteryLevel() {
    int percent = -1;
    switch (SDL_GetPowerInfo(nullptr, &percent)) {
        case SDL_POWERSTATE_NO_BATTERY:
        case SDL_POWERSTATE_CHARGED:
        case SDL_POWERSTATE_CHARGING:
            return 1;  // on mains: nothing to save
        case SDL_POWERSTATE_ON_BATTERY:
            // SDL gives whole percents, or -1 when it cannot tell: 40 becomes 0.4.
            return percent >= 0 ? static_cast<float>(percent) / 100.0f : DeviceFacts::kUnknown;
        case SDL_POWERSTATE_UNKNOWN:
            break;
    }
    return DeviceFacts::kUnknown;
}

}  // namespace

DeviceFacts DeviceFacts::Query() {
    DeviceFacts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.operatingSystem =
            std::string(names.sysname) + " " + names.release + " " + names.machine;
    }
    const int ram = SDL_GetSystemRAM();
    facts.systemMemoryMB = ram > 0 ? ram : kUnknown;
    facts.graphicsMemoryMB = GraphicsMemoryMB();
    facts.batteryLevel = BatteryLevel();
    return facts;
}

bool DeviceFacts::LoadProfile(const std::filesystem::path& file, DeviceFacts& out,
                              std::string& error) {
    // A profile is four fields: a few KiB is plenty.
    engine::DataReader doc = engine::DataReader::Load(file, 64 * 1024);
    // Filled apart from out, so a profile that fails leaves the caller's facts untouched.
    DeviceFacts facts;
    doc.Only({"os", "systemMemoryMB", "graphicsMemoryMB", "batteryLevel"});
    doc.Text("os", facts.operatingSystem, engine::Need::Required);
    // The upper bound is 16777216 MB. kUnknown is the lower one, so a profile may state outright
    // that an amount is unknown.
    doc.Int("systemMemoryMB", facts.systemMemoryMB, kUnknown, 1 << 24, engine::Need::Required);
    doc.Int("graphicsMemoryMB", facts.graphicsMemoryMB, kUnknown, 1 << 24);
    doc.Float("batteryLevel", facts.batteryLevel, -1, 1);
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    out = facts;
    return true;
}

std::string DeviceFacts::Describe() const {
    return engine::Str(
        "'", operatingSystem, "', ", systemMemoryMB, " MB memory, ",
        graphicsMemoryMB < 0 ? std::string("unknown") : std::to_string(graphicsMemoryMB) + " MB",
        " graphics memory, battery ",
        batteryLevel < 0 ? std::string("unknown")
                         : std::to_string(static_cast<int>(batteryLevel * 100)) + "%");
}

}  // namespace platform
