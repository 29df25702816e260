/*
 * Checks the command line on two levels: argument lists go straight to the parser, and whole runs
 * of the game are judged by exit code and printed text. The process tests share a pattern: prepare
 * a temporary folder, sometimes with a lock, an edited save or broken content, run the game on it,
 * then search the output for fixed fragments. Rewording a log line in the game can therefore break
 * them. Exit code 0 means a run that ended well, 1 one that was refused, stopped or left its
 * progress unsaved, and 2 a bad command line.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/app/GameProcess.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CommandLineTest, AcceptsTheDocumentedOptions) {
    Options o;
    std::string error;
    // ASSERT rather than EXPECT: the lines below dereference optional values such as seconds and
    // seed, which mean something only after a successful parse.
    ASSERT_TRUE(CommandLine::Parse(
        {"--headless", "--scene", "Match", "--mode", "Knockout", "--seconds", "12.5", "--seed",
         "42", "--data-dir", "/tmp/x", "--log-level", "warning"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.mode, GameModeManager::Mode::Knockout);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    // No --ads was passed above, so this reads the default; the next parse then shows that the
    // option overrides it.
    EXPECT_EQ(o.ads, "house") << "the house network is the default";
    ASSERT_TRUE(CommandLine::Parse({"--ads", "none"}, o, error)) << error;
    EXPECT_EQ(o.ads, "none");
}

TEST(CommandLineTest, AcceptsTheWindowOptions) {
    Options o;
    std::string error;
    // Read before any parse, so this pins the default that the Options type itself carries.
    EXPECT_EQ(o.quality, engine::RenderQuality::LOW);
    ASSERT_TRUE(CommandLine::Parse(
        {"--window", "--quality", "medium", "--frames", "240", "--screenshot", "out.png"}, o,
        error))
        << error;
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.quality, engine::RenderQuality::MEDIUM);
    EXPECT_EQ(*o.frames, 240u);
    EXPECT_EQ(o.screenshot, "out.png");
    // Upper case here and lower case "medium" above: quality names are accepted in either
    // spelling.
    ASSERT_TRUE(CommandLine::Parse({"--quality", "VERYLOW"}, o, error)) << error;
    EXPECT_EQ(o.quality, engine::RenderQuality::VERYLOW);
    // None of the argument lists so far held --window-size, so this is the default width; the last
    // parse of the test changes it to 720.
    EXPECT_EQ(o.windowWidth, 1280);
    ASSERT_TRUE(CommandLine::Parse({"--bot", "novice", "--level", "1", "--difficulty-steps", "5"},
                                   o, error))
        << error;
    EXPECT_EQ(o.bot, "novice");
    EXPECT_EQ(*o.level, 1);
    EXPECT_EQ(o.difficultySteps, 5);
    // The comma splits the skills by side: "novice,expert" gives novice to bot and expert to bot2.
    // Without --two-player the same value is refused, as the table of bad options shows.
    ASSERT_TRUE(CommandLine::Parse({"--two-player", "--bot", "novice,expert"}, o, error)) << error;
    EXPECT_TRUE(o.twoPlayer);
    EXPECT_EQ(o.bot, "novice");
    EXPECT_EQ(o.bot2, "expert");
    ASSERT_TRUE(CommandLine::Parse({"--two-player", "--bot", "average"}, o, error)) << error;
    EXPECT_EQ(o.bot2, "average");  // one skill for both sides
    // These parses reuse the options object that was just filled with --two-player, and "casual"
    // is refused together with that flag. They pass only if a flag from an earlier Parse does not
    // count in a later one.
    for (const char* style : {"idle", "rusher", "casual"}) {
        ASSERT_TRUE(CommandLine::Parse({"--bot", style}, o, error)) << error;
        EXPECT_EQ(o.bot, style);
    }
    ASSERT_TRUE(CommandLine::Parse({"--stadium", "2"}, o, error)) << error;
    EXPECT_EQ(*o.stadium, 2);
    // The text is read as width, then height: 720x1280 is a portrait window.
    ASSERT_TRUE(CommandLine::Parse({"--window-size", "720x1280"}, o, error)) << error;
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
}

TEST(CommandLineTest, PowersListUpToFourKinds) {
    Options o;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--powers", "0,2,3,8"}, o, error)) << error;
    // The kinds keep the order in which they were typed.
    EXPECT_EQ(o.powers, (std::vector<int>{0, 2, 3, 8}));
    // The second parse goes into the same object and has to replace the list, not add to it: the
    // result is {5}, not {0, 2, 3, 8, 5}.
    ASSERT_TRUE(CommandLine::Parse({"--powers", "5"}, o, error)) << error;
    EXPECT_EQ(o.powers, (std::vector<int>{5}));
}

TEST(CommandLineTest, RefusesBadOptionsAndValuesWithAReason) {
    // One refused command line and a piece of the message it must give. Matching a piece leaves
    // the rest of the wording free to change while still proving that the refusal came for the
    // intended reason.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Several rows differ by one detail. "--seconds --headless" must not take the next option as
    // its value, yet "--seed -1" does read "-1" as a value and gets the range message, whose upper
    // end is the largest unsigned 64-bit number. "nan" needs its own row because comparisons such
    // as nan <= 0 are false. "0,1,2,3,4" holds valid, different kinds, so only the limit of four
    // can refuse it, and "100x100" has the right form, so only its size can.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "whole number"},
        {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--seconds", "0"}, "above 0"},
        {{"--seconds", "nan"}, "above 0"},
        {{"--splash", "-1"}, "0 to 10 seconds"},
        {{"--splash", "2s"}, "0 to 10 seconds"},
        {{"--seconds", "--headless"}, "needs a value"},
        {{"--mode", "Friendly"}, "unknown mode 'Friendly'"},
        {{"--log-level", "loud"}, "debug, warning or error"},
        {{"--quality", "ULTRA"}, "VERYLOW, LOW or MEDIUM"},
        {{"--quality"}, "needs a value"},
        {{"--ads", "other"}, "house or none"},
        {{"--frames", "0"}, "above 0"},
        {{"--window-size", "1280"}, "WIDTHxHEIGHT"},
        {{"--bot", "pro"}, "novice, average or expert"},
        {{"--bot", "novice,"}, "novice, average or expert"},
        {{"--bot", "novice,pro", "--two-player"}, "novice, average or expert"},
        {{"--bot", "novice,expert"}, "needs --two-player"},
        {{"--bot", "casual", "--two-player"}, "not with --two-player"},
        {{"--two-player", "--mode", "Knockout"}, "no --mode but Match"},
        {{"--level", "-1"}, "0 to 1000"},
        {{"--difficulty-steps", "many"}, "0 to 1000"},
        {{"--stadium", "3"}, "--stadium wants 0 to 2"},
        {{"--stadium", "-1"}, "--stadium wants 0 to 2"},
        {{"--window-size", "100x100"}, "WIDTHxHEIGHT"},
        {{"--window-size", "axb"}, "WIDTHxHEIGHT"},
        {{"--frames", "ten"}, "above 0"},
        {{"--screenshot", "x.png"}, "needs --frames"},
        {{"--headless", "--window"}, "exclude each other"},
        {{"--headless", "--frames", "5"}, "need a window"},
        {{"--powers", "9"}, "power kinds 0..8"},
        {{"--powers", "1,1"}, "different"},
        {{"--powers", "0,1,2,3,4"}, "up to four"},
        {{"--powers", "1,,2"}, "power kinds"},
        {{"--powers", "fire"}, "power kinds"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh message for each row, so that neither a value nor an error
        // text left by one row can decide the next.
        Options o;
        std::string error;
        // EXPECT lets the loop go on after a failure, so one run reports every row that is wrong.
        EXPECT_FALSE(CommandLine::Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// What the run will write or read is checked before anything is drawn or played.
TEST(CommandLineTest, PathsAreCheckedBeforeTheRunStarts) {
    testing_support::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* fragment;  // nullptr: accepted
    };
    const std::string folder = dir.path().string();
    // The screenshot rows carry --frames because Parse refuses --screenshot without it, and these
    // rows must get past Parse to reach the path check. The last row names a folder that exists
    // but is not a content folder, so existence alone is not enough.
    const Case cases[] = {
        {{"--frames", "2", "--screenshot", folder + "/shot.png"}, nullptr},
        {{"--frames", "2", "--screenshot", folder + "/missing/shot.png"}, "cannot write"},
        {{"--frames", "2", "--screenshot", folder}, "it is a folder"},
        {{"--content-dir", PD_CONTENT_DIR}, nullptr},
        {{"--content-dir", folder}, "not a content folder"},
    };
    for (const Case& c : cases) {
        // The last argument is the path under test, which tells the rows apart in a failure.
        SCOPED_TRACE(c.args.back());
        Options o;
        std::string error;
        // Parse has to accept every row, even those with a bad path: it judges the form of the
        // arguments, while CheckPaths looks at the file system.
        ASSERT_TRUE(CommandLine::Parse(c.args, o, error)) << error;
        // The null fragment doubles as the expected result: CheckPaths must return true exactly
        // for the rows without one.
        EXPECT_EQ(CommandLine::CheckPaths(o, error), c.fragment == nullptr) << error;
        if (c.fragment != nullptr) {
            EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "the check leaves nothing behind";
}

using RunResult = testing_support::GameRun;

RunResult RunGame(const std::string& args) {
    return testing_support::RunGameProcess(args);
}

TEST(GameProcessTest, HeadlessMatchCountsDownAndKicksOff) {
    testing_support::TempDir dir;
    const RunResult r = RunGame(
        "--headless --scene Match --seconds 12 --seed 3 --log-level debug "
        "--data-dir " +
        dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // find gives the offset of the first match, so comparing offsets compares the order in which
    // the lines were printed.
    const auto three = r.output.find("countdown 3");
    const auto two = r.output.find("countdown 2");
    const auto one = r.output.find("countdown 1");
    const auto kickOff = r.output.find("kick-off");
    ASSERT_NE(three, std::string::npos) << r.output;
    EXPECT_LT(three, two);
    EXPECT_LT(two, one);
    EXPECT_LT(one, kickOff);
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    // The run must leave its save in the folder given by --data-dir; this is the file the tests
    // below prepare or edit.
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));

    // Without --log-level a player's terminal shows no debug lines.
    const RunResult quiet =
        RunGame("--headless --scene Match --seconds 4 --seed 3 --data-dir " + dir.path().string());
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("[debug]"), std::string::npos) << quiet.output;
}

TEST(GameProcessTest, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    // The rows cover an unknown option, a value that is no number, a value outside its list and a
    // scene that does not exist. All must end the same way, with the usage text and code 2, which
    // sets them apart from runs that fail with 1.
    for (const char* args : {"--bogus", "--seed banana", "--quality ULTRA",
                             "--headless --scene Nowhere --data-dir /tmp"}) {
        const RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: pitch-duel"), std::string::npos) << args;
    }
    // Asking for help is not an error, so it ends with 0.
    const RunResult help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
}

// A second game on a data folder in use is refused; a run that cannot keep its progress says
// so at its end and does not report success.
TEST(GameProcessTest, ASecondGameOnOneFolderIsRefusedAndUnsavedProgressIsReported) {
    testing_support::TempDir dir;
    {
        std::string why;
        bool held = false;
        // The test process itself takes the folder's lock and plays the part of the first game.
        // The claim lives until the end of this block, so the run after the block finds the folder
        // free and must succeed.
        auto claim = engine::FolderLock::Claim(dir.path(), why, held);
        ASSERT_TRUE(claim) << why;
        const RunResult second =
            RunGame("--headless --scene Match --seconds 2 --data-dir " + dir.path().string());
        EXPECT_EQ(second.exitCode, 1) << second.output;
        EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "save.db")) << "refused before it touched it";
    }
    const RunResult free =
        RunGame("--headless --scene Match --seconds 2 --data-dir " + dir.path().string());
    EXPECT_EQ(free.exitCode, 0) << free.output;

    testing_support::TempDir other;
    // A plain file stands where the data folder should be, so no save can be made under it. The
    // run is not refused at the start: it has to finish and then report the loss with exit code 1.
    store_test::WriteBytes(other / "a-file", "x");
    const RunResult unsaved =
        RunGame("--headless --scene Match --seconds 2 --data-dir " + (other / "a-file").string());
    EXPECT_EQ(unsaved.exitCode, 1) << unsaved.output;
    EXPECT_NE(unsaved.output.find("progress NOT saved"), std::string::npos) << unsaved.output;
}

// A save edited to make the opponent absurd plays a normal match to its end: the values are
// read within their ranges (one warning each) and mended, so the next run is quiet.
TEST(GameProcessTest, AHostileSaveStillPlaysAMatchToItsEndAndIsMended) {
    testing_support::TempDir data;
    const std::string args =
        "--headless --autoplay --scene Match --seed 5 --data-dir " + data.path().string();
    // The first run creates save.db with its table, which the edit below needs. The same arguments
    // serve all three runs, so only the save differs between them.
    ASSERT_EQ(RunGame(args).exitCode, 0);
    {
        // The database handle has its own block so that it is closed before the game opens the
        // file again.
        store_test::RawDb db(data / "save.db");
        // Written with raw SQL, past the game's own setters. The values fail in different ways:
        // 1e20 is finite but huge, 2147483647 is the largest 32-bit int, so adding one step would
        // overflow, 9e999 is too big for a double and SQLite stores infinity, and 'seven' is text
        // where a number belongs.
        ASSERT_EQ(db.Exec("INSERT OR REPLACE INTO kv VALUES('AgentSpeed', 1000.0),"
                          " ('AgentShootForce', 1e20), ('GameDifficulty', 2147483647),"
                          " ('GKSpeed', 9e999), ('Level', 'seven')"),
                  SQLITE_OK);
    }
    const RunResult hostile = RunGame(args);
    EXPECT_EQ(hostile.exitCode, 0) << hostile.output;
    EXPECT_NE(hostile.output.find("result"), std::string::npos) << hostile.output;
    EXPECT_EQ(hostile.output.find("[error]"), std::string::npos) << hostile.output;
    EXPECT_NE(hostile.output.find("AgentShootForce"), std::string::npos) << "warned";
    const RunResult next = RunGame(args);
    // Only warnings about saved values are ruled out here, since those are what the mending must
    // end; other warnings do not fail the test.
    EXPECT_EQ(next.output.find("[warning] saved value"), std::string::npos) << next.output;
}

// Broken content stops the game at start, naming the file, instead of a match that never ends
// or menus that refuse a screen in a loop.
TEST(GameProcessTest, BrokenContentStopsTheGameAtStart) {
    const struct {
        const char* file;
        // A std::string, not a char pointer, because the catalog row has a NUL inside. Its length
        // is passed as 7 (two braces, the NUL, a space and three braces); without it the string
        // would end after "{}" and be valid JSON.
        std::string bytes;
        const char* named;  // what the error line names
    } cases[] = {
        {"animators/footballer.json", R"({"states": "yes"})", "footballer.json: states"},
        {"screens/KnockoutMenu.json", R"({"root": )", "screens/KnockoutMenu.json: not valid JSON"},
        {"challenges/7.json", R"({"endPoint": "Nowhere"})", "challenges/7.json"},
        // The parser stopped at a NUL, and what followed it passed unread.
        {"catalog.json", std::string("{}\0 {{{", 7), "catalog.json: not valid JSON: a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::TempDir content;
        // Each row starts from a full, fresh copy of the real content and then overwrites one
        // file, so the named file is the only thing that can stop the game.
        std::filesystem::copy(PD_CONTENT_DIR, content.path(),
                              std::filesystem::copy_options::recursive);
        store_test::WriteBytes(content / c.file, c.bytes);
        testing_support::TempDir data;
        const RunResult r =
            RunGame("--headless --autoplay --matches 1 --splash 0 --content-dir " +
                    content.path().string() + " --data-dir " + data.path().string());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("menu "), std::string::npos) << "no screen was opened";
        // Fewer than five lines in all: a game that kept retrying or refusing in a loop would
        // print more.
        EXPECT_LT(std::count(r.output.begin(), r.output.end(), '\n'), 5) << r.output;
    }
}

// A data folder that cannot be reached is the save's trouble, told as such: the run plays from
// memory and ends saying progress was not saved, exit 1. The analytics worker used to throw out
// of its thread on these and abort the game.
TEST(GameProcessTest, AnUnreachableDataFolderEndsWithProgressNotSaved) {
    testing_support::TempDir dir;
    store_test::WriteBytes(dir / "plain-file", "not a folder");
    // A symlink may point to a name that does not exist yet, so the first can be made before the
    // second. Together they point at each other, and resolving either one never reaches a folder.
    std::filesystem::create_symlink(dir / "loop-b", dir / "loop-a");
    std::filesystem::create_symlink(dir / "loop-a", dir / "loop-b");
    // Each path fails with a different system error: common file systems limit a name to 255 bytes
    // and this one has 300, the loop cannot be resolved, and a plain file cannot have children.
    const std::filesystem::path folders[] = {
        dir / std::string(300, 'a'),  // a name longer than the file system allows
        dir / "loop-a",               // a symlink loop
        dir / "plain-file" / "save",  // under a file
    };
    for (const std::filesystem::path& folder : folders) {
        SCOPED_TRACE(folder.filename().string());
        const RunResult r = RunGame(
            "--headless --autoplay --matches 1 --splash 0 --seed 1 "
            "--data-dir " +
            folder.string());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("progress NOT saved: "), std::string::npos) << r.output;
        // "terminate" is the word the C++ runtime prints when an exception leaves a thread
        // uncaught, so finding it would mean the game died instead of ending by itself.
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    }
}

// The skilled bot's matches keep the regression timelines; how a first match goes for a person
// is measured with the new player's stand-in (PersonBotTest, bench/people.sh).
TEST(GameProcessTest, AutoplayMatchesAllFinishAndBothSidesScore) {
    int userGoals = 0;
    int opponentGoals = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // A new folder for every seed, so no match starts from the progress of the one before.
        testing_support::TempDir dir;
        const RunResult r =
            RunGame("--headless --autoplay --scene Match --mode Match --log-level error --seed " +
                    std::to_string(seed) + " --data-dir " + dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        const auto at = r.output.find(" result ");
        ASSERT_NE(at, std::string::npos) << r.output;
        int user = -1;
        int opponent = -1;
        // Eight bytes hold the seven characters that %7s may store plus the ending zero; widen
        // both together if a verdict gets longer.
        char verdict[8] = {};
        ASSERT_EQ(
            std::sscanf(r.output.c_str() + at, " result %7s %d-%d", verdict, &user, &opponent), 3);
        // The verdict is checked against the score on the same line: 3-2 must read WIN and 2-3
        // must read LOSE.
        EXPECT_EQ(std::string(verdict), user > opponent ? "WIN" : "LOSE");
        EXPECT_NE(r.output.find("kick-off 1"), std::string::npos);
        userGoals += user;
        opponentGoals += opponent;
    }
    // Goals are summed over the twenty matches because a single match may well end with one side
    // on zero; only a side that never scores at all fails.
    EXPECT_GT(userGoals, 0) << "the bot scores";
    EXPECT_GT(opponentGoals, 0) << "the computer scores";
}

// Every power kind stocked across three matches (four holders each): the bot fires them all,
// the opponent draws from the collected kinds, and each match still ends with its result.
TEST(GameProcessTest, AutoplayWithEveryPowerStockedPlaysToItsResult) {
    const char* names[] = {"Freeze Keeper", "Magnet",        "Freeze Opponent",
                           "Shield",        "Time Freeze",   "Keeper Bomb",
                           "Tornado",       "Opponent Bomb", "Power Shot"};
    // One folder for all three runs, so the second and third matches start from the save the
    // earlier ones left.
    testing_support::TempDir dir;
    std::string all;
    int seed = 1;
    // A run takes at most four kinds, so the nine are split 4 + 4 + 1.
    for (const char* powers : {"0,1,2,3", "4,5,6,7", "8"}) {
        SCOPED_TRACE(powers);
        const RunResult r = RunGame(
            std::string("--headless --autoplay --scene Match --mode Match --log-level error") +
            " --seed " + std::to_string(seed++) + " --powers " + powers + " --data-dir " +
            dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(" result "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("power opponent "), std::string::npos) << r.output;
        all += r.output;
    }
    // The names are looked up in the joined output of all three runs, since no single run stocks
    // every kind. The opponent's powers are checked per run above, without asking which kind was
    // drawn.
    for (const char* name : names) {
        EXPECT_NE(all.find(std::string("power user ") + name), std::string::npos) << name;
    }
}

// A save whose first run is over: the tutorial was played.
void TutorialPlayed(const std::filesystem::path& dir) {
    auto store = engine::KeyValueStore::Open(dir / "save.db");
    // Prefs works on the store it was last given. It is detached again before the store is
    // destroyed at the end of this function, so it is not left with a dangling pointer, and the
    // file is released before the game opens it.
    engine::Prefs::Use(store.get());
    GameConstants::TutorialCompleted(1);
    engine::Prefs::Use(nullptr);
}

// A fresh save: the tutorial first, its end on the versus search, home from there, then the
// matches asked for.
TEST(GameProcessTest, FromTheSplashTheBotPlaysMatchAfterMatchThroughTheMenus) {
    testing_support::TempDir dir;
    const RunResult r =
        RunGame("--headless --autoplay --matches 3 --seed 1 --data-dir " + dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    // This position moves forward through the output: each step is searched from where the last
    // one was found, so the steps must come in order, though other lines may stand between them.
    std::size_t at = 0;
    for (const char* step : {"menu LoadingMenu", "menu GamePlay", " tutorial Completed",
                             "menu VSModeMenu", "menu MainMenu"}) {
        at = r.output.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " missing in\n" << r.output;
    }
    EXPECT_EQ(r.output.find("versus: "), std::string::npos) << "no versus match on the way";
    // Each trip: the main menu, the loading screen, the match, its result screen.
    for (int match = 1; match <= 3; ++match) {
        SCOPED_TRACE(match);
        // For the first match the search begins at the "menu MainMenu" line already found above
        // and finds that same line again. For later matches it begins at the previous result, so
        // the bot must really have come back to the main menu.
        for (const char* step :
             {"menu MainMenu", "menu LoadingMenu", "menu GamePlay", " result "}) {
            at = r.output.find(step, at);
            ASSERT_NE(at, std::string::npos) << step << " missing in\n" << r.output;
        }
    }
    EXPECT_NE(r.output.find("Menu", at), std::string::npos) << "ends on a result screen";
}

// The interstitial after each match that goes back to the menus, or, with --ads none, no ad
// and the same trips.
TEST(GameProcessTest, TheBotClosesTheAdsThatFollowAMatchAndPlaysOnWithoutThem) {
    for (const char* ads : {"house", "none"}) {
        SCOPED_TRACE(ads);
        testing_support::TempDir dir;
        // Without this the fresh save would begin with the tutorial, and the trips would not be
        // plain matches.
        TutorialPlayed(dir.path());
        const RunResult r =
            RunGame(std::string("--headless --autoplay --matches 3 --seed 2 --ads ") + ads +
                    " --data-dir " + dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
        std::size_t results = 0;
        // Starting again one character past each hit counts every result line once; three matches
        // must give exactly three, with or without ads.
        for (std::size_t at = r.output.find(" result "); at != std::string::npos;
             at = r.output.find(" result ", at + 1)) {
            ++results;
        }
        EXPECT_EQ(results, 3u) << r.output;
        const bool anyAd = r.output.find("ad INTERSTITIAL house '") != std::string::npos;
        // Tests both directions at once: "house" must show at least one interstitial and "none"
        // must show not a single one.
        EXPECT_EQ(anyAd, std::string(ads) == "house") << r.output;
    }
}

}  // namespace

// A novice bot against an opponent raised three steps plays one match to its result, and says
// so in the debug log (what bench/balance.sh counts).
TEST(GameProcessTest, ANoviceBotPlaysAStrongerOpponentToAResult) {
    testing_support::TempDir dir;
    // The debug level is needed for the last two checks, since a run without --log-level prints no
    // debug lines. RunGame can be called here although its unnamed namespace is closed, because
    // its names stay visible to the end of the same source file.
    const RunResult r = RunGame(
        "--headless --autoplay --scene Match --mode Match --seed 3 --bot novice --level 1 "
        "--difficulty-steps 3 --log-level debug --data-dir " +
        dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(" result "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("opponent raised 3 difficulty steps"), std::string::npos);
    EXPECT_NE(r.output.find("autoplay bot novice: "), std::string::npos);
}
