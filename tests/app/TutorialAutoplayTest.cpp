// The guided first match played by the bot through the HUD, as the first run of a fresh save
// starts it (from the splash) and as the pause menu's restart reaches it from a match of
// another mode; each step is told in the timeline, and the tutorial's end leads through the
// versus search back home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

bool TutorialPlayed(const std::filesystem::path& file) {
    auto store = engine::KeyValueStore::Open(file);
    engine::Prefs::Use(store.get());
    const bool played = GameConstants::GetPlayedTutorial();
    engine::Prefs::Use(nullptr);
    return played;
}

// Where each of these lines first shows after the one before; npos when one is missing.
std::size_t InOrder(const std::string& output, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = output.find(line, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "'" << line << "' missing or out of order in\n" << output;
            return at;
        }
    }
    return at;
}

const std::vector<std::string> kSteps = {
    "menu GamePlay",    " tutorial Movement", " tutorial PickBall", " tutorial Shoot",
    " goal user",       " tutorial Slide",    " tutorial HitEnemy", " tutorial Completed",
    "menu LoadingMenu", "menu VSModeMenu",    "menu MainMenu"};

TEST(TutorialAutoplayTest, AFreshSaveStartsInTheTutorialAndTheBotCompletesItForEverySeed) {
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        testing_support::TempDir dir;
        const testing_support::GameRun run = testing_support::RunGameProcess(
            "--headless --autoplay --mode Tutorial --splash 0 --seed " + std::to_string(seed) +
            " --data-dir " + dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
        // Straight from the splash to the loading screen: no main menu before the tutorial.
        EXPECT_EQ(run.output.find("menu "), run.output.find("menu LoadingMenu")) << run.output;
        std::vector<std::string> lines = {"menu LoadingMenu"};
        lines.insert(lines.end(), kSteps.begin(), kSteps.end());
        InOrder(run.output, lines);
        EXPECT_EQ(run.output.find("versus: "), std::string::npos) << "home from the search";
        EXPECT_TRUE(TutorialPlayed(dir / "save.db"));
    }
    // Once played, the game opens on the main menu and a match is a match.
    testing_support::TempDir dir;
    ASSERT_EQ(testing_support::RunGameProcess("--headless --autoplay --mode Tutorial --splash 0 "
                                              "--seed 1 --data-dir " +
                                              dir.path().string())
                  .exitCode,
              0);
    const testing_support::GameRun again = testing_support::RunGameProcess(
        "--headless --autoplay --matches 1 --splash 0 --seed 1 --data-dir " + dir.path().string());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("menu "), again.output.find("menu MainMenu")) << again.output;
    EXPECT_EQ(again.output.find(" tutorial "), std::string::npos) << again.output;
    EXPECT_NE(again.output.find(" result "), std::string::npos) << again.output;
}

// Opened on the menus with the tutorial not yet played, the bot starts a match and its pause
// menu's restart turns it into the tutorial.
TEST(TutorialAutoplayTest, TheRestartOfAMatchPlaysTheTutorialWhileItIsNotCompleted) {
    testing_support::TempDir dir;
    const testing_support::GameRun run = testing_support::RunGameProcess(
        "--headless --autoplay --mode Tutorial --scene Menus --seed 3 --data-dir " +
        dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    std::vector<std::string> lines = {"menu MainMenu", "menu PowerShopMenu", "menu GamePlay",
                                      "menu PauseMenu"};
    lines.insert(lines.end(), kSteps.begin(), kSteps.end());
    InOrder(run.output, lines);
    EXPECT_TRUE(TutorialPlayed(dir / "save.db"));
}

}  // namespace
