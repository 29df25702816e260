#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CommandLineTest, AcceptsTheDocumentedOptions) {
    Options o;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--scene", "Match", "--mode", "Knockout",
                                    "--seconds", "12.5", "--seed", "42", "--data-dir", "/tmp/x",
                                    "--log-level", "warning"},
                                   o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.mode, GameModeManager::Mode::Knockout);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
}

TEST(CommandLineTest, RefusesBadOptionsAndValuesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "whole number"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--seconds", "0"}, "above 0"},
        {{"--seconds", "nan"}, "above 0"},
        {{"--seconds", "--headless"}, "needs a value"},
        {{"--mode", "Friendly"}, "unknown mode 'Friendly'"},
        {{"--log-level", "loud"}, "debug, warning or error"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::string& args) {
    RunResult r;
    const std::string command = std::string(PD_GAME_BINARY) + " " + args + " 2>&1";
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

TEST(GameProcessTest, HeadlessMatchCountsDownAndKicksOff) {
    testing_support::TempDir dir;
    const RunResult r = RunGame("--headless --scene Match --seconds 12 --seed 3 --data-dir " +
                                dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto three = r.output.find("countdown 3");
    const auto two = r.output.find("countdown 2");
    const auto one = r.output.find("countdown 1");
    const auto kickOff = r.output.find("kick-off");
    ASSERT_NE(three, std::string::npos) << r.output;
    EXPECT_LT(three, two);
    EXPECT_LT(two, one);
    EXPECT_LT(one, kickOff);
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));
}

TEST(GameProcessTest, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    for (const char* args : {"--bogus", "--seed banana", "--headless --scene Nowhere --data-dir /tmp"}) {
        const RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: pitch-duel"), std::string::npos) << args;
    }
    const RunResult help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
}

}  // namespace
