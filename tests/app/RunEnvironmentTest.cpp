// The game as a player's machine starts it: a copy that finds its content from wherever it
// lies, a machine without a display, a crash, the log file and the version it tells.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesStarting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The game started with no content override from the environment, as a player starts it.
testing_support::GameRun RunWithoutOverrides(const fs::path& exe, const std::string& args,
                                             const std::string& env = {}) {
    const std::string command = "env -u PD_CONTENT_DIR " + env + " " + exe.string() + " " + args;
    testing_support::GameRun r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        r.output += buffer;
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A copy of the executable at <prefix>/bin with the content at <prefix>/share/pitch-duel, the
// shape an install has; moved (copied elsewhere), it must still find its own.
TEST(RunEnvironmentTest, ACopyFindsTheContentBesideItsOwnFolderWhereverItLies) {
    testing_support::TempDir prefix;
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share");
    fs::copy_file(PD_GAME_BINARY, prefix / "bin/pitch-duel");
    fs::copy(PD_CONTENT_DIR, prefix / "share/pitch-duel", fs::copy_options::recursive);
    testing_support::TempDir data;
    const std::string match =
        "--headless --autoplay --scene Match --seed 3 --data-dir " + data.path().string();

    const testing_support::GameRun installed =
        RunWithoutOverrides(prefix / "bin/pitch-duel", match);
    EXPECT_EQ(installed.exitCode, 0) << installed.output;
    EXPECT_NE(installed.output.find("result "), std::string::npos) << installed.output;

    // Started through a link in another folder (a launcher's, PATH's): the file's own place.
    testing_support::TempDir elsewhere;
    fs::create_symlink(prefix / "bin/pitch-duel", elsewhere / "pitch-duel");
    const testing_support::GameRun linked = RunWithoutOverrides(elsewhere / "pitch-duel", match);
    EXPECT_EQ(linked.exitCode, 0) << linked.output;

    // Without its content it says where it looked, and the overrides still lead it there.
    testing_support::TempDir bare;
    fs::create_directories(bare / "bin");
    fs::copy_file(PD_GAME_BINARY, bare / "bin/pitch-duel");
    const testing_support::GameRun lost = RunWithoutOverrides(bare / "bin/pitch-duel", match);
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    EXPECT_NE(lost.output.find((bare / "share/pitch-duel").string()), std::string::npos)
        << lost.output;
    EXPECT_EQ(RunWithoutOverrides(bare / "bin/pitch-duel",
                                  match + " --content-dir " + std::string(PD_CONTENT_DIR))
                  .exitCode,
              0);
    EXPECT_EQ(RunWithoutOverrides(bare / "bin/pitch-duel", match,
                                  "PD_CONTENT_DIR=" + std::string(PD_CONTENT_DIR))
                  .exitCode,
              0);
}

TEST(RunEnvironmentTest, WithoutADisplayAWindowIsRefusedAndAPlainStartSaysWhatToDo) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"", "--headless --autoplay"},
        {"--window", "needs a display"},
        {"--window --scene Match --frames 10", "needs a display"},
        {"--screens shots", "needs a display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const testing_support::GameRun run = testing_support::RunGameProcess(c.args, noDisplay);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // Any other options without a display: the run is headless, as before.
    testing_support::TempDir data;
    const testing_support::GameRun headless = testing_support::RunGameProcess(
        "--autoplay --scene Match --seed 1 --data-dir " + data.path().string(), noDisplay);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_NE(headless.output.find("result "), std::string::npos) << headless.output;
}

TEST(RunEnvironmentTest, TheVersionNamesTheProjectVersionAndTheCommit) {
    const testing_support::GameRun run = testing_support::RunGameProcess("--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.rfind("pitch-duel 0.", 0), 0u) << run.output;
    const std::size_t commit = run.output.find(" (commit ");
    ASSERT_NE(commit, std::string::npos) << run.output;
    EXPECT_NE(run.output[commit + 9], ')') << run.output;
}

// Each run opens its part of the log file with the version and the command line; the lines a
// player would see on stderr follow it there.
TEST(RunEnvironmentTest, TheLogFileInTheDataFolderKeepsEachRunsLines) {
    testing_support::TempDir data;
    fs::create_directories(data / "content");
    fs::copy(PD_CONTENT_DIR, data / "content", fs::copy_options::recursive);
    std::ofstream(data / "content/ads/house.json") << "{ not json";  // one error line
    for (int run = 0; run < 2; ++run) {
        const testing_support::GameRun r = testing_support::RunGameProcess(
            "--headless --autoplay --scene Match --seed 1 --data-dir " + data.path().string() +
            " --content-dir " + (data / "content").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    const std::string log = Read(data / "pitch-duel.log");
    std::size_t starts = 0;
    for (std::size_t at = log.find(" started: "); at != std::string::npos;
         at = log.find(" started: ", at + 1)) {
        ++starts;
    }
    EXPECT_EQ(starts, 2u) << log;
    EXPECT_NE(log.find("pitch-duel 0."), std::string::npos) << log;
    EXPECT_NE(log.find("--seed 1 --data-dir"), std::string::npos) << log;
    EXPECT_NE(log.find("[error] "), std::string::npos) << log;
    // The timeline is standard output's, not the log's.
    EXPECT_EQ(log.find("kick-off"), std::string::npos) << log;
}

// A fatal signal leaves a report in the data folder and says where; the process still ends by
// that signal. The signal comes from outside, once the run is under way.
TEST(RunEnvironmentTest, AFatalSignalLeavesACrashReportInTheDataFolder) {
    testing_support::TempDir data;
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const std::string dataDir = data.path().string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        execl(PD_GAME_BINARY, PD_GAME_BINARY, "--headless", "--random-input", "--seconds", "3600",
              "--seed", "5", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // The first line of the timeline: the run has started and its handlers are in place.
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    kill(child, SIGSEGV);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;

    const std::vector<fs::path> reports = FilesStarting(data.path(), "crash-");
    ASSERT_EQ(reports.size(), 1u) << said;
    EXPECT_NE(said.find("a crash report is in " + reports[0].string()), std::string::npos) << said;
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("signal 11 (SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("version: pitch-duel 0."), std::string::npos) << report;
    EXPECT_NE(report.find("--random-input --seconds 3600 --seed 5 --data-dir " + dataDir),
              std::string::npos)
        << report;
    const std::size_t stack = report.find("stack:\n");
    ASSERT_NE(stack, std::string::npos) << report;
    EXPECT_GT(report.size(), stack + 20) << "the stack has frames";
}

TEST(RunEnvironmentTest, CrashReportsAreNamedByTheirMomentInUtc) {
    struct Case {
        long long seconds;
        const char* name;
    };
    const Case cases[] = {
        {0, "crash-19700101-000000.txt"},
        {951782400, "crash-20000229-000000.txt"},  // a leap day of a century's leap year
        {1709251199, "crash-20240229-235959.txt"},
        {1799069712, "crash-20270104-133512.txt"},
        {-1, "crash-19691231-235959.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrashReport::FileName(c.seconds), c.name) << c.seconds;
    }
}

// The manual page lists every option the game takes, each as the head of its own entry.
TEST(RunEnvironmentTest, TheManualPageNamesEveryOption) {
    std::istringstream manual(Read(fs::path(PD_CONTENT_DIR) / "../dist/pitch-duel.6"));
    std::set<std::string> documented;
    std::string line;
    while (std::getline(manual, line)) {
        // ".B \-\-headless", ".BI \-\-seed " N"", ".BR \-\-help ", " \-h"
        if (line.rfind(".B", 0) == 0 && line.find(" \\-\\-") != std::string::npos) {
            std::string option = line.substr(line.find(' ') + 1);
            option = option.substr(0, option.find(' '));
            std::string plain;
            for (const char ch : option) {
                plain += ch == '\\' ? "" : std::string(1, ch);
            }
            documented.insert(plain);
        }
    }
    std::istringstream usage(CommandLine::Usage());
    int options = 0;
    while (std::getline(usage, line)) {
        if (line.rfind("  --", 0) == 0) {
            const std::string option = line.substr(2, line.find(' ', 2) - 2);
            EXPECT_TRUE(documented.count(option)) << option << " is not in the manual";
            ++options;
        }
    }
    EXPECT_GT(options, 30);
}

}  // namespace
