// The new player's stand-in, through the real executable: its key presses reach the footballer
// through SDL's event queue and the window's router (headless: pumped by hand), and a first
// match at the starting level is one such a player can win.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

struct Match {
    int exitCode = -1;
    std::string verdict;
    int user = -1, opponent = -1;
    int userShots = 0;  // shots that left the user's foot
    std::string output;
};

Match Play(const std::string& style, int seed) {
    testing_support::TempDir dir;
    Match m;
    const testing_support::GameRun r = testing_support::RunGameProcess(
        "--headless --autoplay --scene Match --mode Match --level 1 --log-level debug --bot " +
        style + " --seed " + std::to_string(seed) + " --data-dir " + dir.path().string());
    m.exitCode = r.exitCode;
    m.output = r.output;
    const auto at = r.output.find(" result ");
    if (at != std::string::npos) {
        char verdict[8] = {};
        if (std::sscanf(r.output.c_str() + at, " result %7s %d-%d", verdict, &m.user,
                        &m.opponent) == 3) {
            m.verdict = verdict;
        }
    }
    for (const char* shot : {"user aimed shot", "user free shot"}) {
        for (auto p = r.output.find(shot); p != std::string::npos; p = r.output.find(shot, p + 1)) {
            ++m.userShots;
        }
    }
    return m;
}

TEST(PersonBotTest, EachStylePlaysItsMatchThroughTheKeysAlone) {
    struct Case {
        const char* style;
        bool shoots;
    };
    for (const Case c : {Case{"idle", false}, Case{"rusher", true}, Case{"casual", true}}) {
        SCOPED_TRACE(c.style);
        const Match m = Play(c.style, 1);
        ASSERT_EQ(m.exitCode, 0) << m.output;
        EXPECT_FALSE(m.verdict.empty()) << m.output;
        EXPECT_NE(m.output.find(std::string("person ") + c.style + ":"), std::string::npos)
            << "the stand-in reports what it did";
        if (c.shoots) {
            EXPECT_GT(m.userShots, 0) << "J reached the shoot button";
        } else {
            EXPECT_EQ(m.userShots, 0) << "nobody touched a key";
            EXPECT_EQ(m.user, 0);
        }
    }
}

// The first level is balanced for people (bench/people.sh has the whole table): a player who
// chases, carries and shoots from the opponent's half wins some of the first matches, and one
// who touches nothing is not buried.
TEST(PersonBotTest, AFirstMatchIsOneANewPlayerCanWin) {
    int casualWins = 0;
    int idleConceded = 0;
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const Match casual = Play("casual", seed);
        ASSERT_EQ(casual.exitCode, 0) << casual.output;
        casualWins += casual.verdict == "WIN" ? 1 : 0;
        const Match idle = Play("idle", seed);
        ASSERT_EQ(idle.exitCode, 0) << idle.output;
        idleConceded += idle.opponent;
    }
    EXPECT_GE(casualWins, 2);
    EXPECT_LE(idleConceded, 5 * 4) << "at most four a match against a player who does nothing";
}

// Through the menus the stand-in plays the matches; the first run's tutorial, which is played by
// following its panels, falls to the skilled bot, and the end of a won match (its chest of
// cards) is taken with Enter.
TEST(PersonBotTest, ThroughTheMenusItPlaysMatchAfterMatch) {
    testing_support::TempDir dir;
    const testing_support::GameRun r = testing_support::RunGameProcess(
        "--headless --autoplay --matches 2 --bot casual --seed 3 --data-dir " +
        dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    int results = 0;
    for (auto p = r.output.find(" result "); p != std::string::npos;
         p = r.output.find(" result ", p + 1)) {
        ++results;
    }
    EXPECT_GE(results, 2) << r.output;
}

}  // namespace
