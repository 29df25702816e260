// The bot plays versus from the main menu through the real buttons, for a save where versus is
// unlocked: series after series (a match and its one rematch) until the matches asked for are
// played, then home. Each versus match is told with its opponent and its pot.

#include <gtest/gtest.h>

// GCC 12 with the sanitizers reports std::function inside <regex>'s own compiler as maybe
// uninitialized: a false positive in the library header, not in this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

void Unlock(const std::filesystem::path& file, int coins) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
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
        // "versus: <nickname> (rank N, <team>), pot 400" when a search ends on an opponent.
        const std::regex found(R"(versus: (\S+) \(rank [1-9][0-9]*, [A-Za-z .]+\), pot 400)");
        int searched = 0, rematches = 0, results = 0, wins = 0, summaries = 0;
        std::istringstream lines(run.output);
        std::string line, last, opponent;
        while (std::getline(lines, line)) {
            if (line.rfind("versus: ", 0) == 0) {
                const bool result = line.find("versus: won") == 0 || line.find("versus: lost") == 0;
                const bool rematch = line.find("versus: rematch with ") == 0;
                EXPECT_NE(line.find("pot 400"), std::string::npos) << line;
                std::smatch named;
                if (!result && !rematch) {
                    EXPECT_TRUE(std::regex_match(line, named, found)) << line;
                    opponent = named.size() > 1 ? named[1].str() : "";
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

}  // namespace
