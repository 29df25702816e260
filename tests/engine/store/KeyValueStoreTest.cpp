/*
 * Exercises a SQLite-backed key-value store through real files in a temporary folder, from typed
 * round trips to locks, grouped writes, the static Prefs front and adding from two threads. A test
 * opens the store on the fixture's path, changes it, then judges the result through the same
 * store, a second one on that path or on a copy, or a raw connection from the test support. Scope
 * ends matter: a closing brace may close the store before a reopen, or leave a Transaction without
 * Commit. Captured log lines serve as a second witness, since several tests fix how many errors
 * may appear.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace std::string_literals;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a folder of its own and
// no save.db in it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Each call opens another independent store on the same path, which lets a test reopen the
    // file or look at it while the first store is still open.
    std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(file); }

    Engine engine;
    testing_support::TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::filesystem::path file = dir / "save.db";
};

const std::int32_t kInts[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()};
// Values that a detour through short decimal text, an integer or a plain == would damage or hide:
// 0.1f has no exact binary form, and -0.0f compares equal to 0.0f. NaN is missing because SetFloat
// refuses it.
const float kFloats[] = {0.1f,
                         -0.0f,
                         3.0f,  // integral: must still come back as a float
                         1.0f / 3.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
// The s suffix keeps the bytes behind the embedded nul: that string is 10 bytes long, while a
// plain literal would end after "nul".
const std::string kStrings[] = {"", "plain", "h\xC3\xA9llo \xE2\x9A\xBD", "nul\0inside"s,
                                std::string(100000, 'x')};

// Keys are the kind plus the table index, from "int0" to "string4", and ExpectAllKinds rebuilds
// the same names. An ASSERT here leaves only this helper, so the calling test still runs on to its
// own checks.
void WriteAllKinds(KeyValueStore& store) {
    for (std::size_t i = 0; i < std::size(kInts); ++i) {
        ASSERT_TRUE(store.SetInt("int" + std::to_string(i), kInts[i]));
    }
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        ASSERT_TRUE(store.SetFloat("float" + std::to_string(i), kFloats[i]));
    }
    for (std::size_t i = 0; i < std::size(kStrings); ++i) {
        ASSERT_TRUE(store.SetString("string" + std::to_string(i), kStrings[i]));
    }
}

// The defaults 7 and "default" occur in none of the tables, so a lost key or a wrong kind shows up
// as a mismatch. A default of 0 or "" would hide the loss of the first entry.
void ExpectAllKinds(const KeyValueStore& store) {
    for (std::size_t i = 0; i < std::size(kInts); ++i) {
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), kInts[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        float back = store.GetFloat("float" + std::to_string(i), 7);
        // Bit-exact, so -0 and the denormal count too.
        EXPECT_EQ(std::memcmp(&back, &kFloats[i], sizeof back), 0) << i << ": " << back;
    }
    for (std::size_t i = 0; i < std::size(kStrings); ++i) {
        EXPECT_EQ(store.GetString("string" + std::to_string(i), "default"), kStrings[i]) << i;
    }
}

TEST_F(KeyValueStoreTest, NeverWrittenKeysGiveTheDefault) {
    auto store = OpenStore();
    EXPECT_EQ(store->path(), file);
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("name", "Player"), "Player");
    // Asked after the reads, so it also shows that reading with a default does not create the key.
    EXPECT_FALSE(store->HasKey("coins"));
}

TEST_F(KeyValueStoreTest, EveryKindRoundTripsExactlyAcrossReopen) {
    LogCapture log;
    {
        // The store is destroyed at the closing brace, so the second round of checks depends on
        // what reached the file and not on this object's state.
        auto store = OpenStore();
        WriteAllKinds(*store);
        ExpectAllKinds(*store);
    }
    auto reopened = OpenStore();
    ExpectAllKinds(*reopened);
    EXPECT_TRUE(reopened->movedAside().empty());
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, ReadingAnotherKindGivesTheDefault) {
    auto store = OpenStore();
    store->SetInt("i", 5);
    store->SetFloat("f", 3.0f);
    store->SetString("s", "12");
    // Nothing is converted between kinds: the stored 3.0f does not read as the int 3, nor the text
    // "12" as 12. The caller's default comes back instead.
    EXPECT_EQ(store->GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", 9), 9);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", 9), 9);
    EXPECT_EQ(store->GetFloat("s", 2.5f), 2.5f);

    // A key takes whatever kind was written last.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", 9), 9);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    // Deleting a key that is not there counts as success; false is left for a delete that fails.
    EXPECT_TRUE(store->DeleteKey("never-written"));
    EXPECT_TRUE(store->HasKey("b"));

    store->SetFloat("c", 1.5f);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->SetInt("a", 3));  // still usable afterwards
    // A second store reads the file while the first is still open, so the 3 must have been written
    // there and not merely remembered.
    EXPECT_EQ(OpenStore()->GetInt("a"), 3);
}

TEST_F(KeyValueStoreTest, KeysAndValuesWithSqlInThemAreJustData) {
    // The last two keys differ only behind a nul. If keys were cut there, both would name one row
    // and the later write would replace the earlier value.
    const std::string keys[] = {"'; DROP TABLE kv; --",
                                "a' OR '1'='1",
                                "\"quoted\"",
                                "semi;colon",
                                "%_*?",
                                "",
                                "key\0nul"s,
                                "key"};
    auto store = OpenStore();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // Each value is the next key in the ring, and the last key holds keys[0], so every awkward
        // text travels once as a key and once as a value.
        ASSERT_TRUE(store->SetString(keys[i], keys[(i + 1) % std::size(keys)]));
    }
    // Spliced into a statement, this key's OR would match every row. The loop below therefore
    // checks that the other seven survive.
    EXPECT_TRUE(store->DeleteKey("a' OR '1'='1"));
    auto reopened = OpenStore();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        bool deleted = keys[i] == "a' OR '1'='1";
        EXPECT_EQ(reopened->HasKey(keys[i]), !deleted) << i;
        if (!deleted) {
            EXPECT_EQ(reopened->GetString(keys[i]), keys[(i + 1) % std::size(keys)]) << i;
        }
    }
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndKeepsThePreviousValue) {
    auto store = OpenStore();
    store->SetFloat("speed", 2.0f);
    LogCapture log;
    // The refusal is reported both ways, by the return value and by exactly one logged error, and
    // the 2.0f written before stays readable.
    EXPECT_FALSE(store->SetFloat("speed", std::nanf("")));
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(store->GetFloat("speed"), 2.0f);
}

// ---- Durability -------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, WritesSurviveAProcessThatDiesWithoutFlushOrClose) {
    // No store is open in the parent yet. SQLite connections must not be carried across a fork, so
    // each process opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a brand-new file, writes and dies at once: no flush, no destructor.
        auto store = OpenStore();
        bool ok = !store->inMemory();
        for (int i = 0; i < 100; ++i) {
            // The write stands left of &&, so all 100 run even after one has failed, and ok
            // remembers the failure.
            ok = store->SetInt("progress", i) && ok;
        }
        ok = store->SetString("name", "Kid") && store->SetFloat("volume", 0.25f) &&
             store->DeleteKey("name") && store->SetString("team", "Reds") && ok;
        // _exit skips destructors and exit handlers, so the store is never closed and the child
        // does not remove the shared temporary folder. The exit status is the only result the
        // parent gets.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // The child must be gone before the file is examined; otherwise its open connection could
    // still change the log.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The values are only in the write-ahead log the dead process left behind.
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);

    LogCapture log;
    auto store = OpenStore();
    // 99 is the last of the values 0 to 99, so no later write was lost; -1 would mean that none
    // survived.
    EXPECT_EQ(store->GetInt("progress", -1), 99);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    // The child set this key and then deleted it, so recovery has to respect the order of the
    // writes.
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_EQ(store->GetString("team"), "Reds");
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, FlushPutsEverythingIntoTheMainFile) {
    auto store = OpenStore();
    store->SetInt("coins", 120);
    store->SetString("kit", "away");
    ASSERT_TRUE(store->Flush());

    // The main file alone, without its write-ahead log, must hold the values now.
    std::filesystem::path copy = dir / "copy.db";
    std::filesystem::copy_file(file, copy);
    auto fromCopy = KeyValueStore::Open(copy);
    EXPECT_EQ(fromCopy->GetInt("coins"), 120);
    EXPECT_EQ(fromCopy->GetString("kit"), "away");
    // A store without a file has nothing to sync and still reports success.
    EXPECT_TRUE(KeyValueStore::OpenInMemory()->Flush());
}

TEST_F(KeyValueStoreTest, AWriterInAnotherConnectionIsWaitedFor) {
    auto store = OpenStore();
    store_test::RawDb other(file);
    // IMMEDIATE takes SQLite's write lock right away, without waiting for a first write, so the
    // store's SetInt is sure to meet it.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread release([&] {
        // Has to stay shorter than the store's busy timeout, or the write would stop waiting
        // before the lock is released.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT");
    });
    EXPECT_TRUE(store->SetInt("coins", 5));
    // The thread uses other by reference and must end before that connection is destroyed.
    // Destroying a thread that was not joined would also terminate the program.
    release.join();
    EXPECT_EQ(store->GetInt("coins"), 5);
}

// Another program holding the save's write lock: the first write waits the busy timeout once,
// then the store runs from memory (no write waits again) and writes everything back once the
// file is free. Waits are counted, not timed, so a slow machine cannot change the verdict.
TEST_F(KeyValueStoreTest, ALockedSaveIsWaitedForOnceThenRunsFromMemoryUntilTheFileIsFree) {
    auto store = OpenStore();
    // The only row that reaches the file before the lock is taken, which is why the dump further
    // down expects exactly one value.
    store->SetInt("coins", 1);
    store_test::RawDb other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // held past the busy timeout

    LogCapture log;
    // 39 writes: the first sits out the timeout, the other 38 are answered from memory and still
    // return true.
    for (int i = 2; i <= 40; ++i) {
        EXPECT_TRUE(store->SetInt("coins", i));
    }
    // The key is absent, so the sum starts at the default 0 and gives 3, within the limits 0 to
    // 10.
    EXPECT_EQ(store->AddInt("level", 3, 0, 0, 10), 3);
    {
        KeyValueStore::Transaction group(*store);
        EXPECT_TRUE(store->SetString("kit", "gold"));
        EXPECT_TRUE(store->SetInt("stake", 50));
        EXPECT_TRUE(group.Commit());
    }
    // Written and deleted while the file is locked. The reopened file must not contain it, so the
    // write-back has to carry the final state.
    EXPECT_TRUE(store->DeleteKey("stake"));
    EXPECT_EQ(store->lockWaits(), 1) << "only the first write waits";
    EXPECT_TRUE(store->runningFromMemory());
    EXPECT_EQ(store->GetInt("coins"), 40) << "the game reads what it wrote";
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetString("kit"), "gold");
    EXPECT_FALSE(store->HasKey("stake"));
    EXPECT_NE(store->saveProblem().find("locked"), std::string::npos) << store->saveProblem();
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(store_test::DumpValues(file).size(), 1u) << "the file is left as it was";
    EXPECT_FALSE(store->Flush()) << "still locked: nothing is durable";

    other.Exec("ROLLBACK");
    EXPECT_TRUE(store->RequestFlush());  // a flush tries the file again
    EXPECT_FALSE(store->runningFromMemory());
    EXPECT_EQ(store->saveProblem(), "");
    EXPECT_TRUE(store->SetInt("coins", 41));
    // The counter is never reset here, so a value still at 1 means that returning to the file cost
    // no further wait.
    EXPECT_EQ(store->lockWaits(), 1);
    // Closes the store first, so the reopened one gets its values from the file alone.
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coins"), 41);
    EXPECT_EQ(reopened->GetInt("level"), 3);
    EXPECT_EQ(reopened->GetString("kit"), "gold");
    EXPECT_FALSE(reopened->HasKey("stake"));
}

TEST_F(KeyValueStoreTest, WhileLockedTheFileIsTriedAgainEveryFewWritesWithoutWaiting) {
    auto store = OpenStore();
    store_test::RawDb other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture quiet;
    {
        // A group that meets the lock at its start lands whole in memory.
        KeyValueStore::Transaction group(*store);
        EXPECT_TRUE(store->SetInt("coins", 210));
        EXPECT_TRUE(store->SetInt("level", 2));
        EXPECT_TRUE(group.Commit());
    }
    EXPECT_TRUE(store->runningFromMemory());
    other.Exec("ROLLBACK");
    int writes = 0;
    // The factor 2 only ends the loop if the store never returns to its file; the stricter limit
    // of kRetryEveryWrites is checked after it.
    while (store->runningFromMemory() && writes < 2 * KeyValueStore::kRetryEveryWrites) {
        store->SetInt("coins", 300 + writes++);
    }
    EXPECT_FALSE(store->runningFromMemory());
    EXPECT_LE(writes, KeyValueStore::kRetryEveryWrites);
    EXPECT_EQ(store->lockWaits(), 1);
    const auto values = store_test::DumpValues(file);
    // Two rows because the loop kept overwriting coins, which the group had already created beside
    // level.
    EXPECT_EQ(values.size(), 2u) << "the group and the last coins, from memory to the file";
}

TEST_F(KeyValueStoreTest, FlushSucceedsWhileAnotherReaderPinsTheLog) {
    auto store = OpenStore();
    store->SetInt("coins", 1);
    store_test::RawDb reader(file);
    // BEGIN alone takes no snapshot in SQLite; the SELECT does. Without it the reader would pin
    // nothing and the checkpoint could finish.
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM kv;"), SQLITE_OK);  // holds a snapshot
    store->SetInt("coins", 2);

    // The checkpoint cannot finish past the old snapshot; the log itself is synced instead.
    LogCapture log;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
    reader.Exec("COMMIT");
    EXPECT_TRUE(store->Flush());
}

// ---- Writes that belong together -----------------------------------------------------------

TEST_F(KeyValueStoreTest, AGroupOfWritesLandsTogetherAndWhatWaitsForItFollows) {
    auto store = OpenStore();
    store->SetInt("coins", 10);
    std::vector<std::string> told;
    {
        KeyValueStore::Transaction group(*store);
        EXPECT_TRUE(store->inTransaction());
        EXPECT_TRUE(store->SetInt("coins", 210));
        EXPECT_TRUE(store->SetString("kit", "gold"));
        EXPECT_TRUE(store->Flush()) << "a flush inside waits for the commit";
        // The callback reads the store when it runs, so "coins 210" also shows that the group's
        // value is readable by then.
        store->AfterCommit([&] { told.push_back(Str("coins ", store->GetInt("coins"))); });
        EXPECT_TRUE(told.empty()) << "nothing is told before the commit";
        EXPECT_TRUE(group.Commit());
        EXPECT_TRUE(group.Commit()) << "a second Commit answers the same";
    }
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(told, std::vector<std::string>{"coins 210"});
    // The flush it waited for ran: the main file alone holds the group.
    std::filesystem::copy_file(file, dir / "copy.db");
    EXPECT_EQ(KeyValueStore::Open(dir / "copy.db")->GetString("kit"), "gold");
    store->AfterCommit([&] { told.push_back("at once"); });
    EXPECT_EQ(told.back(), "at once") << "outside a group it runs at once";
}

TEST_F(KeyValueStoreTest, AGroupThatFailsAnywhereKeepsNoneOfItsWrites) {
    struct Case {
        const char* name;
        const char* refusedKey;  // a write the file refuses, or none
        bool commit;             // false: the group is left without Commit
        bool innerCommits;       // a nested group inside commits (else it is left open)
    };
    // In the first two cases the other writes could succeed on their own, yet one refused write
    // must spoil the whole group. The last two fail without any write error.
    const Case cases[] = {
        {"the first write fails", "coins", true, true},
        {"the last write fails", "rank", true, true},
        {"left without Commit", nullptr, false, true},
        {"an inner group left without Commit", nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal is set on the file, so each case needs a new one. The previous case's store
        // was destroyed when its loop pass ended.
        std::filesystem::remove(file);
        auto store = OpenStore();
        store->SetInt("coins", 10);
        store->SetInt("level", 1);
        store->SetInt("rank", 1);
        if (c.refusedKey != nullptr) {
            // Comes after the three starting values, since the refused key itself needs a value to
            // fall back to.
            ASSERT_TRUE(store_test::RefuseWritesOf(file, c.refusedKey));
        }
        int told = 0;
        LogCapture log;
        // Stays false when Commit is never called, so one check below covers both a refused and an
        // omitted commit.
        bool kept = false;
        {
            KeyValueStore::Transaction group(*store);
            store->SetInt("coins", 210);
            {
                KeyValueStore::Transaction inner(*store);
                store->SetInt("level", 2);
                if (c.innerCommits) {
                    // An inner commit settles nothing by itself: level must still return to 1 when
                    // the outer group fails.
                    inner.Commit();
                }
            }
            store->SetInt("rank", 3);
            store->AfterCommit([&] { ++told; });
            if (c.commit) {
                kept = group.Commit();
            }
        }
        EXPECT_FALSE(kept);
        EXPECT_EQ(told, 0);
        EXPECT_EQ(store->GetInt("coins"), 10);
        EXPECT_EQ(store->GetInt("level"), 1);
        EXPECT_EQ(store->GetInt("rank"), 1);
        EXPECT_EQ(OpenStore()->GetInt("coins"), 10) << "nothing of it reached the file";
        if (c.refusedKey != nullptr) {
            EXPECT_EQ(log.CountAt(LogLevel::Error), 2) << "the refused write and the rollback";
            EXPECT_TRUE(log.Contains(c.refusedKey));
        }
        // The store goes on: the next group is kept.
        KeyValueStore::Transaction next(*store);
        // level is not refused in any of the cases, so this group can succeed on the same store.
        store->SetInt("level", 5);
        EXPECT_TRUE(next.Commit());
        EXPECT_EQ(store->GetInt("level"), 5);
    }
}

TEST_F(KeyValueStoreTest, AnotherThreadWaitsForAnOpenGroup) {
    auto store = OpenStore();
    std::vector<int> seen;
    std::thread reader;
    {
        KeyValueStore::Transaction group(*store);
        store->SetInt("coins", 1);
        // GetInt blocks on the open group, while the thread that opened it can go on writing.
        // Joining before the commit would deadlock.
        reader = std::thread([&] { seen.push_back(store->GetInt("coins")); });
        // Gives the reader time to arrive while coins is 1. A reader that comes late sees 2 as
        // well, so a slow machine cannot fail the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        store->SetInt("coins", 2);
        EXPECT_TRUE(group.Commit());
    }
    reader.join();
    EXPECT_EQ(seen, std::vector<int>{2}) << "it never sees half a group";
}

// ---- Prefs --------------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, PrefsUsesTheAttachedStoreAndForgetsItWhenItGoes) {
    Prefs::Use(nullptr);
    Prefs::SetInt("scratch", 4);  // lands in the in-memory fallback
    EXPECT_TRUE(Prefs::Store().inMemory());
    EXPECT_EQ(Prefs::GetInt("scratch"), 4);
    {
        auto store = OpenStore();
        // Prefs gets a bare pointer; the unique_ptr remains the owner and destroys the store at
        // the end of the block.
        Prefs::Use(store.get());
        EXPECT_EQ(&Prefs::Store(), store.get());
        // Attaching a store does not copy the fallback's values into it, and the fallback keeps
        // them for later.
        EXPECT_FALSE(Prefs::HasKey("scratch"));
        EXPECT_TRUE(Prefs::SetString("name", "Ace"));
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(store->GetString("name"), "Ace");
    }
    // The destroyed store detached itself: no dangling pointer, the fallback answers again.
    EXPECT_TRUE(Prefs::Store().inMemory());
    EXPECT_EQ(Prefs::GetInt("scratch"), 4);
    // Clears the fallback only. The check that follows proves that the detached file kept its
    // name.
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_EQ(OpenStore()->GetString("name"), "Ace");
}

}  // namespace

namespace {

// Two games on one file (two connections, each on its own thread) adding at once lose no step,
// and a counter stops at its top and bottom instead of wrapping; a value a read would not accept
// counts as the default.
TEST_F(KeyValueStoreTest, AddingIsAtomicAcrossConnectionsAndSaturates) {
    auto first = OpenStore();
    auto second = OpenStore();
    constexpr int kEach = 300;
    std::thread other([&] {
        for (int i = 0; i < kEach; ++i) {
            second->AddInt("Level", 1, 0, 0, std::numeric_limits<std::int32_t>::max());
        }
    });
    for (int i = 0; i < kEach; ++i) {
        // If the read and the write were separate steps, both threads could read the same value
        // and one step would vanish; the total must be exactly 600.
        first->AddInt("Level", 1, 0, 0, std::numeric_limits<std::int32_t>::max());
    }
    other.join();
    EXPECT_EQ(first->GetInt("Level"), 2 * kEach);

    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    ASSERT_TRUE(first->SetInt("Level", kTop));
    EXPECT_EQ(first->AddInt("Level", 1, 0, 0, kTop), kTop);
    // 50 - 500 gives -450, which is raised to the lower limit 0.
    EXPECT_EQ(first->AddInt("Coins", -500, 50, 0, kTop), 0) << "absent: from the default";
    ASSERT_TRUE(first->SetString("Round", "7"));
    // Default 1 plus step 1 gives 2. Parsing the text "7" would have led to 8, cut to the upper
    // limit 5.
    EXPECT_EQ(first->AddInt("Round", 1, 1, 1, 5), 2) << "text counts as the default";
    ASSERT_TRUE(first->SetInt("Round", 99));
    // 99 lies outside 1 to 5 and is dropped before the addition, not clamped; clamping would have
    // given 5.
    EXPECT_EQ(first->AddInt("Round", 1, 1, 1, 5), 2) << "out of range counts as the default";
    EXPECT_EQ(first->KindOf("Round"), KeyValueStore::Kind::Int);
}

}  // namespace
