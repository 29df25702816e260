// A headless knockout tournament killed at random moments (during a match, on the bracket,
// during a save) and started again each time, until fifty kills are done and the last run
// plays to its end. After every kill the save must hold a bracket that extends the one before
// it, and every round a run reports must be the next one the save says is due, against the
// opponent the save's bracket names: no round lost, played twice or reordered.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/modes/KnockoutBracket.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kKills = 50;

struct Saved {
    KnockoutBracket::Saved state = KnockoutBracket::Saved::None;
    KnockoutBracket bracket;
    std::string problem;
};

Saved ReadSave(const std::filesystem::path& file) {
    Saved s;
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    s.state = KnockoutBracket::Load(s.bracket, s.problem);
    engine::Prefs::Use(nullptr);
    return s;
}

void Unlock(const std::filesystem::path& file) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    GameConstants::ChallengesCompleted();
    GameConstants::SetVSWinCount(1);
    GameConstants::SetCoins(5000);
    engine::Prefs::Use(nullptr);
}

// Starts the game; output goes to out. Killed after killAfter (none: runs to its end).
void RunGame(const std::string& dataDir, int seed, const std::filesystem::path& out,
             std::optional<std::chrono::milliseconds> killAfter) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        const std::string seedText = std::to_string(seed);
        execl(PD_GAME_BINARY, PD_GAME_BINARY, "--headless", "--autoplay", "--mode", "Knockout",
              "--splash", "0", "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (killAfter) {
        const auto until = std::chrono::steady_clock::now() + *killAfter;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                return;  // it ended first
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!killAfter) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last run failed";
    }
}

std::string TeamName(int team) {
    return Catalog::Shared().teams.at(static_cast<std::size_t>(team)).name;
}

// Checks what one run reported against the save before it, and the save after it.
void CheckRun(const Saved& before, const Saved& after, const std::string& output, int run) {
    ASSERT_NE(after.state, KnockoutBracket::Saved::Impossible)
        << "run " << run << " left " << after.problem;
    int due = before.state == KnockoutBracket::Saved::Ok ? before.bracket.round : 1;
    bool first = true;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("knockout: ", 0) == 0) {
            due = 1;  // over; a next tournament starts from its first round
            first = false;
            continue;
        }
        // "knockout round N: <user's team> v <opponent>, won|lost"
        const std::string head = "knockout round ";
        const std::size_t versus = line.find(" v ");
        const std::size_t comma = line.rfind(", ");
        if (line.rfind(head, 0) != 0 || versus == std::string::npos || comma == std::string::npos ||
            comma < versus) {
            continue;
        }
        const int round = line[head.size()] - '0';
        const std::string opponent = line.substr(versus + 3, comma - versus - 3);
        EXPECT_EQ(round, due) << "run " << run << ": " << line;
        if (first && before.state == KnockoutBracket::Saved::Ok) {
            EXPECT_EQ(opponent, TeamName(before.bracket.Opponent()))
                << "run " << run << " played another pairing than the saved bracket's";
        }
        first = false;
        due = round + 1;
    }
    // A bracket carried on from the one before keeps its draw and its results.
    if (before.state == KnockoutBracket::Saved::Ok && after.state == KnockoutBracket::Saved::Ok &&
        before.bracket.order == after.bracket.order) {
        EXPECT_GE(after.bracket.round, before.bracket.round) << "run " << run;
        for (int r = 1; r < before.bracket.round; ++r) {
            EXPECT_EQ(after.bracket.won[static_cast<std::size_t>(r - 1)],
                      before.bracket.won[static_cast<std::size_t>(r - 1)])
                << "run " << run << " changed round " << r;
        }
    }
}

TEST(KnockoutKillTest, ATournamentKilledFiftyTimesResumesWithNoRoundLostOrReplayed) {
    testing_support::TempDir dir;
    const std::filesystem::path save = dir / "save.db";
    Unlock(save);
    std::mt19937 random(2024);
    // Most kills land inside a run's first second, where its bracket, match and save are.
    std::uniform_int_distribution<int> delay(20, 900);
    Saved before = ReadSave(save);
    int tournamentsEnded = 0;
    for (int run = 0; run <= kKills; ++run) {
        const std::filesystem::path out = dir / ("run" + std::to_string(run) + ".txt");
        const bool last = run == kKills;
        RunGame(dir.path().string(), run + 1, out,
                last ? std::nullopt : std::optional<std::chrono::milliseconds>(delay(random)));
        std::ifstream file(out);
        const std::string output((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        const Saved after = ReadSave(save);
        CheckRun(before, after, output, run);
        if (output.find("knockout: ") != std::string::npos) {
            ++tournamentsEnded;
        }
        if (last) {
            EXPECT_NE(output.find("menu MatchEndMenu"), std::string::npos) << output;
            EXPECT_EQ(after.state, KnockoutBracket::Saved::None) << "the tournament is cleared";
        }
        before = after;
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GE(tournamentsEnded, 1);
}

}  // namespace
