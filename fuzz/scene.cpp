// The match scene's layout from any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/match/MatchScene.h"

// Passes the bytes to the layout parser as text, invalid input included. Either outcome is
// accepted, but a refusal that leaves the error empty traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    MatchLayout layout;
    std::string error;
    if (!MatchLayout::Parse(std::string(reinterpret_cast<const char*>(data), size), layout,
                            error) &&
        error.empty()) {
        __builtin_trap();
    }
    return 0;
}
