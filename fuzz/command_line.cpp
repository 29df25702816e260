// The command line from any bytes (arguments split at NUL): parsed or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    Options options;
    std::string error;
    if (!CommandLine::Parse(args, options, error) && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
