#pragma once
// Runs the real pitch-duel executable as a child process and keeps what it printed.

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// prefix goes in front of the executable (e.g. an xvfb-run command line).
inline GameRun RunGameProcess(const std::string& args, const std::string& prefix = {}) {
    GameRun r;
    const std::string command = prefix + std::string(PD_GAME_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        r.output += buffer.data();
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
