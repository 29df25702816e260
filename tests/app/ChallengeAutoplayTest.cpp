// The bot plays the eight challenges in turn from the main menu, through the real buttons and
// the HUD's controls, for every seed; the timeline tells each objective, attempt and outcome.

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

testing_support::GameRun Play(int seed) {
    testing_support::TempDir dir;
    return testing_support::RunGameProcess(
        "--headless --autoplay --mode Challenges --splash 0 --seed " + std::to_string(seed) +
        " --data-dir " + dir.path().string());
}

TEST(ChallengeAutoplayTest, TheBotFinishesEveryChallengeForEverySeed) {
    constexpr int kSeeds = 10;
    constexpr int kAtOnce = 4;  // the machine is shared
    std::vector<testing_support::GameRun> runs;
    for (int first = 1; first <= kSeeds; first += kAtOnce) {
        std::vector<std::future<testing_support::GameRun>> batch;
        for (int seed = first; seed < first + kAtOnce && seed <= kSeeds; ++seed) {
            batch.push_back(std::async(std::launch::async, Play, seed));
        }
        for (auto& run : batch) {
            runs.push_back(run.get());
        }
    }
    int attemptsOverThree = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const testing_support::GameRun& run = runs[static_cast<std::size_t>(seed - 1)];
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line;
        int done = 0, last = 0;
        std::vector<int> tries(9, 0);
        while (std::getline(lines, line)) {
            // Nothing of the challenges warns; the match's own notices (a ball over the fence
            // put back) may show in the final.
            EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
            if (line.find("[warning]") != std::string::npos) {
                EXPECT_NE(line.find("ball left the arena"), std::string::npos) << line;
            }
            // "challenge 3 objective 2/2 attempt 1: success"
            int challenge = 0, objective = 0, objectives = 0, attempt = 0;
            char outcome[16] = {};
            if (std::sscanf(line.c_str(), "challenge %d objective %d/%d attempt %d: %15s",
                            &challenge, &objective, &objectives, &attempt, outcome) != 5 ||
                challenge < 1 || challenge > 8) {
                continue;
            }
            EXPECT_GE(challenge, last) << "in turn: " << line;
            last = challenge;
            const std::string told = outcome;
            if (told == "start") {
                ++tries[static_cast<std::size_t>(challenge)];
            }
            if (told == "success" && objective == objectives) {
                ++done;
            }
        }
        EXPECT_EQ(done, 8) << run.output;
        for (int challenge = 1; challenge <= 8; ++challenge) {
            attemptsOverThree += tries[static_cast<std::size_t>(challenge)] > 3 * 2 ? 1 : 0;
        }
    }
    // Most challenges in one to three attempts (two objectives count as two starts each).
    EXPECT_LE(attemptsOverThree, kSeeds);
}

// A game that ended on the result screen of the whole set won (as the run above does) leaves no
// challenge past the last: the next visit starts the set again instead of a match that never
// ends.
TEST(ChallengeAutoplayTest, ASetWonAndNeverLeftStartsAgainOnTheNextRun) {
    testing_support::TempDir dir;
    {
        auto store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        GameConstants::TutorialCompleted(1);
        GameConstants::SetPlayerSelectedTeam(2);
        GameConstants::ChallengesCompleted();
        GameConstants::SetChallengeNo(8);
        engine::Prefs::Use(nullptr);
    }
    const testing_support::GameRun run = testing_support::RunGameProcess(
        "--headless --autoplay --mode Challenges --splash 0 --seed 1 --seconds 20 --data-dir " +
        dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("challenge 1 objective 1/1 attempt 1: start"), std::string::npos)
        << run.output;
}

}  // namespace
