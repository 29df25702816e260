// The bot plays a whole knockout tournament from the main menu through the real buttons, for a
// save where the knockout is unlocked: each round is told with its pairing and its result, in
// order from the first, and the tournament ends on the trophy after the final or on the
// elimination in the round it was lost, at the result screen.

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

void Unlock(const std::filesystem::path& file) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    GameConstants::ChallengesCompleted();
    GameConstants::SetVSWinCount(1);
    GameConstants::SetCoins(5000);
    engine::Prefs::Use(nullptr);
}

TEST(KnockoutAutoplayTest, TheBotPlaysATournamentToItsEndForEverySeed) {
    // "knockout round N: <user's team> v <opponent>, won|lost"
    const std::regex result(R"(knockout round ([1-4]): ([A-Za-z .]+) v ([A-Za-z .]+), (won|lost))");
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        testing_support::TempDir dir;
        Unlock(dir / "save.db");
        const testing_support::GameRun run = testing_support::RunGameProcess(
            "--headless --autoplay --mode Knockout --splash 0 --seed " + std::to_string(seed) +
            " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line, firstMenu, lastMenu, end, team;
        int rounds = 0;
        bool lost = false;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_match(line, m, result)) {
                EXPECT_FALSE(lost) << "no round after the elimination: " << line;
                EXPECT_EQ(std::stoi(m[1].str()), rounds + 1) << line;
                EXPECT_NE(m[2].str(), m[3].str()) << line;
                if (!team.empty()) {
                    EXPECT_EQ(m[2].str(), team) << "the user keeps one team";
                }
                team = m[2].str();
                lost = m[4].str() == "lost";
                ++rounds;
            } else if (line.rfind("knockout: ", 0) == 0) {
                EXPECT_TRUE(end.empty()) << "one end: " << line;
                end = line;
            } else if (line.rfind("menu ", 0) == 0) {
                firstMenu = firstMenu.empty() ? line : firstMenu;
                lastMenu = line;
            }
        }
        EXPECT_EQ(firstMenu, "menu MainMenu") << "it starts at home";
        ASSERT_GE(rounds, 1) << run.output;
        EXPECT_EQ(end, lost ? "knockout: out in round " + std::to_string(rounds)
                            : std::string("knockout: trophy won"))
            << run.output;
        if (!lost) {
            EXPECT_EQ(rounds, 4) << "the trophy comes after the final";
        }
        EXPECT_EQ(lastMenu, "menu MatchEndMenu") << "it ends on the result screen";
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    }
}

}  // namespace
