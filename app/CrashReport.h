#pragma once
// After a fatal signal (a bad memory access, an abort, an illegal instruction...) the game
// writes a short report into the data folder: the signal, the stack, the version and the
// command line, and says on stderr where it is. The process then ends by the same signal, so
// whoever started it sees the crash as before.
//
// All the report needs is prepared by Install; the handler itself only formats numbers and
// calls what is safe inside a signal handler (open, write, the stack walker preloaded).

#include <filesystem>
#include <string>
#include <vector>

namespace CrashReport {

// folder: where reports go (created when needed); args: the command line, argv[0] first.
void Install(const std::filesystem::path& folder, const std::vector<std::string>& args);

// "crash-20270104-133512.txt" for a moment given in seconds since 1970 (UTC).
std::string FileName(long long unixSeconds);

}  // namespace CrashReport
