// A screen layout from any bytes: refused with a named field, or read; a good one builds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/ScreenLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    ScreenLayout layout =
        ScreenLayout::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!layout.ok()) {
        if (layout.error().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    engine::Engine engine;
    engine.AddSystem<engine::UISystem>().SetScreenSize(1920, 1080);
    // Handlers are not bound here: a layout naming one is refused at build, with a reason.
    layout.Build({});
    engine.Step(1.0f / 60);
    return 0;
}
