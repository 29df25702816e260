// An animator controller from any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

// Parses the bytes as JSON with exceptions off, drops what is not JSON, and builds a controller
// from the rest. Traps if the controller is refused with an empty error, so each refusal must give
// a reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    std::string error;
    const auto controller = engine::AnimatorController::FromJson(document, error);
    if (!controller && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
