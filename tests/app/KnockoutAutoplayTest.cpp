// The bot plays a whole knockout tournament from the main menu through the real buttons, for a
// save where the knockout is unlocked: each round is told with its pairing and its result, in
// order from the first, and the tournament ends on the trophy after the final or on the
// elimination in the round it was lost, at the result screen.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

// "knockout round N: <user's team> v <opponent>, won|lost", read by hand: <regex> trips the
// sanitizer build's warnings.
struct Round {
    int number;
    std::string team, opponent;
    bool won;
};

std::optional<Round> ReadRound(const std::string& line) {
    const std::string head = "knockout round ";
    const std::size_t colon = line.find(": ");
    const std::size_t vs = line.find(" v ");
    const std::size_t comma = line.rfind(", ");
    if (line.rfind(head, 0) != 0 || colon != head.size() + 1 || vs == std::string::npos ||
        comma == std::string::npos || comma < vs) {
        return std::nullopt;
    }
    const char digit = line[head.size()];
    const std::string outcome = line.substr(comma + 2);
    if (digit < '1' || digit > '4' || (outcome != "won" && outcome != "lost")) {
        return std::nullopt;
    }
    Round r{digit - '0', line.substr(colon + 2, vs - colon - 2),
            line.substr(vs + 3, comma - vs - 3), outcome == "won"};
    if (r.team.empty() || r.opponent.empty()) {
        return std::nullopt;
    }
    return r;
}

void Unlock(const std::filesystem::path& file) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    GameConstants::TutorialCompleted(1);  // the first run's tutorial, long done
    GameConstants::ChallengesCompleted();
    GameConstants::SetVSWinCount(1);
    GameConstants::SetCoins(5000);
    engine::Prefs::Use(nullptr);
}

TEST(KnockoutAutoplayTest, TheBotPlaysATournamentToItsEndForEverySeed) {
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
            if (const std::optional<Round> round = ReadRound(line)) {
                EXPECT_FALSE(lost) << "no round after the elimination: " << line;
                EXPECT_EQ(round->number, rounds + 1) << line;
                EXPECT_NE(round->team, round->opponent) << line;
                if (!team.empty()) {
                    EXPECT_EQ(round->team, team) << "the user keeps one team";
                }
                team = round->team;
                lost = !round->won;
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
