// Save files a hostile user or a failing machine leaves behind, each with what the game must do:
// start fresh, move the file aside, keep it untouched and run from memory, or read it with its
// bad values mended. Never a crash, never a silent reset of a good save.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogLevel;
using store_test::Fault;

namespace {

// Selects the checks made while the store is open and, after it closes, those made on the file
// that is left.
enum class Outcome {
    Fresh,       // a new save, no message
    MovedAside,  // one error, the file kept under another name, a fresh save in its place
    Kept,        // one error, the file untouched, the game runs from memory and says so
    Mended,      // opens; one warning per bad value, which reads as its default and is rewritten
    Unsaved,     // opens; writes fail, the player is told, nothing committed is lost
};

// The largest int, 2147483647, where one more step would overflow.
constexpr int kMax = std::numeric_limits<int>::max();

// A save of ours with some progress in it.
void Progress(const fs::path& file) {
    // The store lives only in this function, so the file is closed before a caller cuts, edits or
    // locks it.
    auto store = KeyValueStore::Open(file);
    store->SetInt("Coins", 1234);
    store->SetInt("Level", 7);
    // The filler comes to 300 x 120 = 36000 bytes, more than eight pages of 4096. Cuts at one and
    // three pages therefore fall inside the file and remove real content.
    for (int i = 0; i < 300; ++i) {
        store->SetString("filler" + std::to_string(i), std::string(120, 'a' + i % 26));
    }
}

// Cuts a good save to its first at bytes. resize_file would lengthen a shorter file with zeros, so
// at must stay below the size Progress produces.
void Truncated(const fs::path& file, std::uintmax_t at) {
    Progress(file);
    fs::resize_file(file, at);
}

// Edits a good save with plain SQL, past the store's own typing and checks. A failing statement
// ends only this helper, but still fails the test.
void Raw(const fs::path& file, const std::string& sql) {
    Progress(file);
    store_test::RawDb db(file);
    ASSERT_EQ(db.Exec(sql), SQLITE_OK) << sql;
}

// Rows are filled in by position, so a new field belongs at the end with a default. check runs
// with Prefs on the opened store, and more than once for a Mended row, so it must give the same
// result when repeated.
struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    Outcome outcome;
    Fault fault = Fault::None;            // how the disk behaves while the game runs
    std::function<void()> check = [] {};  // what the game reads afterwards
    int warnings = 0;                     // for Mended
};

void ExpectStrength(float speed, float force, int difficulty) {
    EXPECT_FLOAT_EQ(GameConstants::GetAgentSpeed(), speed);
    EXPECT_FLOAT_EQ(GameConstants::GetAgentShootForce(), force);
    EXPECT_EQ(GameConstants::GetGameDifficulty(), difficulty);
}

// The first rows have damaged or foreign content, then come a directory and good saves on a
// failing disk, and last good saves with bad values in them.
const HostileFile kFiles[] = {
    {"empty", [](const fs::path& f) { store_test::WriteBytes(f, ""); }, Outcome::Fresh},
    {"garbage", [](const fs::path& f) { store_test::WriteBytes(f, std::string(8192, '\x5a')); },
     Outcome::MovedAside},
    {"header only", [](const fs::path& f) { Truncated(f, 100); }, Outcome::MovedAside},
    {"cut at one page", [](const fs::path& f) { Truncated(f, 4096); }, Outcome::MovedAside},
    {"cut in half",
     [](const fs::path& f) {
         // Half the size is worked out from the finished file, so this row follows any change to
         // Progress.
         Progress(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     Outcome::MovedAside},
    {"cut at three pages", [](const fs::path& f) { Truncated(f, 3 * 4096); }, Outcome::MovedAside},
    {"foreign schema",
     [](const fs::path& f) {
         // A sound SQLite database that belongs to something else: being readable is not enough to
         // be taken for a save.
         store_test::RawDb db(f);
         db.Exec("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
     },
     Outcome::MovedAside},
    {"values table without a primary key",
     [](const fs::path& f) {
         // Carries the store's own application id and schema version, so only the shape of the
         // table gives it away. Its 9 coins must not be read; the test expects the default of 50.
         store_test::RawDb db(f);
         db.Exec(
             "CREATE TABLE kv(key TEXT, value ANY); INSERT INTO kv VALUES('Coins', 9);"
             "PRAGMA application_id=" +
             std::to_string(KeyValueStore::kApplicationId) +
             "; PRAGMA user_version=" + std::to_string(KeyValueStore::kSchemaVersion) + ";");
     },
     Outcome::MovedAside},
    {"a directory", [](const fs::path& f) { fs::create_directories(f); }, Outcome::Kept},
    {"read-only", Progress, Outcome::Kept, Fault::ReadOnly},
    {"locked by another program", Progress, Outcome::Kept, Fault::Lock},
    {"full disk", Progress, Outcome::Unsaved, Fault::Write},
    {"wrong kinds",
     [](const fs::path& f) {
         // Four values of the wrong kind: text for a level and a speed, a number for a name, a
         // fraction for a stadium. The text '7' must not be converted, so Level reads 0 and not 7.
         Raw(f,
             "UPDATE kv SET value = '7' WHERE key = 'Level';"
             "INSERT INTO kv VALUES('AgentSpeed', 'fast'), ('PlayerProfileName', 42),"
             " ('Stadium', 1.5);");
     },
     Outcome::Mended, Fault::None,
     [] {
         EXPECT_EQ(GameConstants::GetLevel(), 0);
         EXPECT_FLOAT_EQ(GameConstants::GetAgentSpeed(), 1.4f);
         EXPECT_EQ(GameConstants::GetPlayerProfileName(), GameConstants::kDefaultProfileName);
         EXPECT_EQ(GameConstants::GetSelectedStadium(), -1);
         EXPECT_EQ(GameConstants::GetCoins(), 1234) << "the good values stay";
     },
     4},
    {"extremes",
     [](const fs::path& f) {
         // Nine values of the right kind but beyond use, one warning each. 9e999 is too large for
         // a double and becomes infinity. 4294967296 is 2 to the 32nd and would shrink to 0 if cut
         // to an int, which is also SelectedPlayer's default, so only the warning count tells
         // mending from cutting.
         Raw(f,
             "UPDATE kv SET value = -5 WHERE key = 'Coins';"
             "INSERT INTO kv VALUES('AgentSpeed', 1000.0), ('AgentShootForce', 1e20),"
             " ('GameDifficulty', 2147483647), ('PlayerKORound', 2147483647),"
             " ('MaxPowerCollection', 9999), ('GKSpeed', 9e999), ('SelectedPlayer', 4294967296),"
             " ('TimeToUsePower', -9e999);");
     },
     Outcome::Mended, Fault::None,
     [] {
         ExpectStrength(1.4f, 11.0f, 1);
         EXPECT_EQ(GameConstants::GetKORound(), 1);
         EXPECT_EQ(GameConstants::GetMaxPowerCollection(), 2);
         EXPECT_EQ(GameConstants::GetCoins(), 50);
         EXPECT_FLOAT_EQ(GameConstants::GetGKSpeed(), 10.0f);
         EXPECT_EQ(GameConstants::GetSelectedPlayer(), 0);
         EXPECT_FLOAT_EQ(GameConstants::GetTimeToUsePowerAI(), 15.0f);
     },
     9},
    {"counters at their top",
     [](const fs::path& f) {
         // These values are high but valid, hence no warnings. The check adds to each and expects
         // it to stop at its top instead of wrapping round; running it again meets the same
         // limits.
         Raw(f,
             "UPDATE kv SET value = 2147483647 WHERE key IN ('Level', 'Coins');"
             "INSERT INTO kv VALUES('GameDifficulty', 1000);");
     },
     Outcome::Mended, Fault::None,
     [] {
         EXPECT_EQ(GameConstants::AddLevel(1), kMax) << "a win at the top stays at the top";
         GameConstants::AddCoinsInTotal(500);
         EXPECT_EQ(GameConstants::GetCoins(), kMax);
         GameConstants::UpdateDiffculty();
         EXPECT_EQ(GameConstants::GetGameDifficulty(), GameConstants::kMaxDifficulty);
     },
     0},
};

// Each row makes its file, brings in the disk trouble, opens the store, counts messages and checks
// the outcome. The trouble is then removed and the file on disk is looked at again.
TEST(HostileSaveTest, EveryKindOfBadSaveHasItsOutcome) {
    for (const HostileFile& hostile : kFiles) {
        SCOPED_TRACE(hostile.name);
        engine::Engine engine;
        engine.AddSystem<GameSession>();
        testing_support::TempDir dir;
        const fs::path file = dir / "save.db";
        hostile.make(file);
        // The directory row has no bytes to compare, so the later checks on content skip it.
        const bool wasFile = fs::is_regular_file(file);
        // Taken before the store opens, since opening may move or replace the file.
        const std::string original = wasFile ? store_test::ReadBytes(file) : std::string();
        {
            // Declared before the store so that they outlive it: the store still closes under the
            // trouble, and both are gone at the end of the block, before the file is read back.
            std::unique_ptr<store_test::FaultVfs> vfs;
            std::unique_ptr<store_test::RawDb> locker;
            // A second connection holds an exclusive transaction open. Its update sets a value to
            // itself and is never committed, so the file's content should stay as it was.
            if (hostile.fault == Fault::Lock) {
                locker = std::make_unique<store_test::RawDb>(file);
                ASSERT_EQ(locker->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                       "UPDATE kv SET value = value WHERE key = 'Coins';"),
                          SQLITE_OK);
            } else if (hostile.fault != Fault::None) {
                // Set up before Open, so that opening the store already meets the trouble.
                vfs = std::make_unique<store_test::FaultVfs>();
                // A full disk lets the file open and refuses what is written after.
                vfs->Arm(hostile.fault, hostile.fault == Fault::Write ? 1 : 0, true);
            }
            engine::LogCapture log;
            auto store = KeyValueStore::Open(file);
            engine::Prefs::Use(store.get());
            // A full disk shows only when something is written, so this row needs a write that can
            // fail.
            if (hostile.outcome == Outcome::Unsaved) {
                GameConstants::AddCoinsInTotal(10);
            }
            // Runs before the messages are counted, because a bad value is reported when it is
            // read and not when the store opens.
            hostile.check();
            const int errors = log.CountAt(LogLevel::Error);
            const int warnings = log.CountAt(LogLevel::Warning);
            switch (hostile.outcome) {
                case Outcome::Fresh:
                    EXPECT_FALSE(store->inMemory());
                    EXPECT_EQ(errors + warnings, 0);
                    EXPECT_EQ(GameConstants::GetCoins(), 50);
                    break;
                case Outcome::MovedAside:
                    EXPECT_FALSE(store->inMemory());
                    EXPECT_EQ(errors, 1);
                    // An ASSERT, since reading back a file with no name would make no sense.
                    ASSERT_FALSE(store->movedAside().empty());
                    // The moved file must hold exactly the bytes that were there, so nothing is
                    // lost by starting afresh.
                    EXPECT_EQ(store_test::ReadBytes(store->movedAside()), original);
                    EXPECT_EQ(GameConstants::GetCoins(), 50) << "a fresh save";
                    break;
                case Outcome::Kept:
                    EXPECT_TRUE(store->inMemory());
                    EXPECT_TRUE(store->movedAside().empty());
                    EXPECT_EQ(errors, 1);
                    EXPECT_NE(store->saveProblem(), "") << "there is something to tell";
                    // This 5 lives in memory only; the file is checked for its old 1234 further
                    // down.
                    GameConstants::SetCoins(5);
                    EXPECT_EQ(GameConstants::GetCoins(), 5) << "play goes on in memory";
                    break;
                case Outcome::Mended:
                    EXPECT_FALSE(store->inMemory());
                    EXPECT_EQ(errors, 0);
                    EXPECT_EQ(warnings, hostile.warnings);
                    hostile.check();  // read again: no further warnings
                    EXPECT_EQ(log.CountAt(LogLevel::Warning), hostile.warnings);
                    break;
                case Outcome::Unsaved:
                    EXPECT_FALSE(store->inMemory());
                    EXPECT_GE(errors, 1);
                    EXPECT_NE(store->saveProblem(), "");
                    break;
            }
            // The store is destroyed when this block ends, so Prefs must let go of it first.
            engine::Prefs::Use(nullptr);
        }
        if (hostile.outcome == Outcome::Kept && wasFile) {
            EXPECT_EQ(store_test::ReadBytes(file), original) << "byte for byte";
        }
        if (hostile.outcome == Outcome::Unsaved || hostile.outcome == Outcome::Kept) {
            if (wasFile) {
                // Opened after the trouble has gone. 1234 shows that neither the 5 set in memory
                // nor the failed addition, which would make 1244, reached the file.
                EXPECT_EQ(KeyValueStore::Open(file)->GetInt("Coins"), 1234) << "nothing lost";
            }
        }
        if (hostile.outcome == Outcome::Mended) {
            // The save now holds readable values: a new run reads them without a word.
            engine::LogCapture log;
            // The earlier store is closed by now, so this one sees only what was written to disk,
            // including the mended values.
            auto store = KeyValueStore::Open(file);
            engine::Prefs::Use(store.get());
            // A row without warnings had nothing mended, so for it only the opening has to be
            // silent.
            if (hostile.warnings > 0) {
                hostile.check();
            }
            EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
            engine::Prefs::Use(nullptr);
        }
    }
}

}  // namespace
