// The content catalog from any bytes: a named error or a catalog, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/state/Catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    Catalog catalog;
    std::string error;
    const bool ok =
        Catalog::Parse(std::string(reinterpret_cast<const char*>(data), size), catalog, error);
    if (!ok && error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
