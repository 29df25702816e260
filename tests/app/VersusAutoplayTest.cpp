// The bot plays versus from the main menu through the real buttons, for a save where versus is
// unlocked: series after series (a match and its one rematch) until the matches asked for are
// played, then home. Each versus match is told with its opponent and its pot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

// The nickname in "versus: <nickname> (rank N, <team>), pot 400", the line of a search that
// ended on an opponent; empty when the line is not one. Read by hand: <regex> trips the
// sanitizer build's warnings.
std::string FoundOpponent(const std::string& line) {
    const std::string head = "versus: ", tail = "), pot 400";
    const std::size_t rank = line.find(" (rank ");
    if (line.rfind(head, 0) != 0 || rank == std::string::npos || rank <= head.size() ||
        line.size() < tail.size() || line.compare(line.size() - tail.size(), tail.size(), tail)) {
        return "";
    }
    const std::string nickname = line.substr(head.size(), rank - head.size());
    const std::size_t digits = rank + 7;
    const std::size_t comma = line.find(", ", digits);
    if (nickname.find(' ') != std::string::npos || comma == std::string::npos || comma == digits ||
        line[digits] < '1' || line[digits] > '9' ||
        line.find_first_not_of("0123456789", digits) != comma ||
        comma + 2 >= line.size() - tail.size()) {
        return "";
    }
    return nickname;
}

void Unlock(const std::filesystem::path& file, int coins) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    GameConstants::TutorialCompleted(1);  // the first run's tutorial, long done
    GameConstants::ChallengesCompleted();
    GameConstants::SetCoins(coins);
    engine::Prefs::Use(nullptr);
}

int VSWinCount(const std::filesystem::path& file) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    const int wins = GameConstants::GetVSWinCount();
    engine::Prefs::Use(nullptr);
    return wins;
}

TEST(VersusAutoplayTest, TheBotPlaysVersusSeriesToTheirEndForEverySeed) {
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        testing_support::TempDir dir;
        Unlock(dir / "save.db", 5000);
        const testing_support::GameRun run = testing_support::RunGameProcess(
            "--headless --autoplay --mode VSMode --matches 3 --splash 0 --seed " +
            std::to_string(seed) + " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int searched = 0, rematches = 0, results = 0, wins = 0, summaries = 0;
        std::istringstream lines(run.output);
        std::string line, last, opponent;
        while (std::getline(lines, line)) {
            if (line.rfind("versus: ", 0) == 0) {
                const bool result = line.find("versus: won") == 0 || line.find("versus: lost") == 0;
                const bool rematch = line.find("versus: rematch with ") == 0;
                EXPECT_NE(line.find("pot 400"), std::string::npos) << line;
                if (!result && !rematch) {
                    opponent = FoundOpponent(line);
                    EXPECT_FALSE(opponent.empty()) << line;
                }
                // A rematch and a lost match are against the opponent the search found.
                if (rematch) {
                    EXPECT_EQ(line, "versus: rematch with " + opponent + ", pot 400");
                } else if (line.find("versus: lost") == 0) {
                    EXPECT_EQ(line, "versus: lost, pot 400 to " + opponent);
                }
                searched += !result && !rematch ? 1 : 0;
                rematches += rematch ? 1 : 0;
                results += result ? 1 : 0;
                wins += line.find("versus: won") == 0 ? 1 : 0;
            }
            summaries += line == "menu VSModeSummary" ? 1 : 0;
            if (line.rfind("menu ", 0) == 0) {
                last = line;
            }
        }
        // Three matches: a series of two (the rematch), then a new search for the third.
        EXPECT_EQ(searched, 2) << run.output;
        EXPECT_EQ(rematches, 1) << run.output;
        EXPECT_EQ(results, 3) << run.output;
        EXPECT_EQ(summaries, 3) << run.output;
        EXPECT_EQ(last, "menu MainMenu") << "it ends at home";
        EXPECT_EQ(VSWinCount(dir / "save.db"), wins);
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    }
}

// A machine whose only interface is loopback, as the kernel would show it (the game reads the
// folder PD_NETWORK_ROOT names in place of / for /proc/net and /sys/class/net).
class OfflineTables {
public:
    OfflineTables() {
        std::filesystem::create_directories(dir_ / "proc" / "net");
        std::filesystem::create_directories(dir_ / "sys" / "class" / "net" / "lo");
        std::ofstream(dir_ / "proc" / "net" / "route")
            << "Iface\tDestination\tGateway "
               "\tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        std::ofstream(dir_ / "proc" / "net" / "ipv6_route")
            << "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
               "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
        std::ofstream(dir_ / "sys" / "class" / "net" / "lo" / "flags") << "0x9\n";
        std::ofstream(dir_ / "sys" / "class" / "net" / "lo" / "operstate") << "unknown\n";
    }
    std::string prefix() const { return "PD_NETWORK_ROOT=" + dir_.path().string() + " "; }

private:
    testing_support::TempDir dir_;
};

// Without a network versus is refused at its entry, however it is reached: no opponent, no
// stake, "NO INTERNET" on the main menu it sends the player back to. A bot sent for versus says
// why and stops instead of pressing the button for ever; one sent for something else (the end
// of the tutorial opens the versus search) goes on with it.
TEST(VersusAutoplayTest, WithoutANetworkVersusIsRefusedAndTheBotSaysWhy) {
    const OfflineTables offline;
    const struct {
        const char* what;
        bool unlocked;
        const char* args;
        int exitCode;
        const char* told;  // besides "versus: NO INTERNET"
    } cases[] = {
        {"versus from the main menu", true, "--mode VSMode --matches 2", 1,
         "[error] the bot stopped: versus cannot be played without a network (NO INTERNET)"},
        {"the end of the tutorial", false, "--matches 1", 0, "menu MainMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        if (c.unlocked) {
            Unlock(dir / "save.db", 5000);
        }
        const testing_support::GameRun run = testing_support::RunGameProcess(
            std::string("--headless --autoplay --splash 0 --seed 1 ") + c.args + " --data-dir " +
                dir.path().string(),
            offline.prefix());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find("versus: NO INTERNET\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
        // The stake is taken once an opponent is found, told with the pot.
        EXPECT_EQ(run.output.find("pot 400"), std::string::npos) << "no opponent, no stake";
    }
}

}  // namespace
