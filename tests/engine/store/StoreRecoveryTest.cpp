/*
 * Opens stores on damaged, foreign or impossible locations and checks what becomes of them. A file
 * that cannot be used is renamed beside the original path with its bytes intact and a new store
 * takes its place; a location that cannot hold a file gives an in-memory store. Both paths must
 * log exactly one error, while an empty file or a missing folder is no error at all. The bad files
 * come from a table of builder functions, and each one runs through the same sequence of open,
 * inspect, write and reopen.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using store_test::ReadBytes;
using store_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

class StoreRecoveryTest : public ::testing::Test {
protected:
    Engine engine;
    testing_support::TempDir dir;
    fs::path file = dir / "save.db";
};

// make must leave a finished, closed file at the given path, because the test reads its bytes
// before a store opens it.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void MakeTruncatedStore(const fs::path& file) {
    {
        // Closed at the end of the block, before the cut. The 400 values of 200 bytes come to
        // 80,000 bytes, so the file spans many pages.
        auto store = KeyValueStore::Open(file);
        for (int i = 0; i < 400; ++i) {
            store->SetString("entry" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
    }
    // The front half keeps the SQLite header, so the file still looks like a database but lacks
    // pages.
    fs::resize_file(file, fs::file_size(file) / 2);
}

const BadFile kBadFiles[] = {
    {"garbage",
     [](const fs::path& f) {
         std::string bytes = "this is not a database\n";
         for (int i = 0; i < 4096; ++i) {
             // Yields the same bytes on every run, starting 0, 239, 222, so a failure can be
             // repeated.
             bytes += static_cast<char>((i * 7919) & 0xff);
         }
         WriteBytes(f, bytes);
     }},
    {"truncated store", MakeTruncatedStore},
    {"foreign application",
     [](const fs::path& f) {
         store_test::RawDb db(f);
         // It has a kv table with a coins row. If the store adopted the file, the later check
         // would read 5 and not -1.
         db.Exec(
             "PRAGMA application_id=1234; CREATE TABLE kv(key TEXT, value ANY);"
             "INSERT INTO kv VALUES('coins', 5);");
     }},
    {"foreign database without our table",
     [](const fs::path& f) {
         store_test::RawDb db(f);
         db.Exec("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
     }},
    {"newer schema of ours",
     [](const fs::path& f) {
         store_test::RawDb db(f);
         // Carries the store's own application id, so the id gives no reason to turn the file
         // away; user_version 2 does.
         db.Exec(
             "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT;"
             "PRAGMA application_id=" +
             std::to_string(KeyValueStore::kApplicationId) + "; PRAGMA user_version=2;");
     }},
};

TEST_F(StoreRecoveryTest, ABadFileIsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A folder for each case, so no renamed copy or log from one case can meet the next.
        testing_support::TempDir caseDir;
        fs::path path = caseDir / "save.db";
        bad.make(path);
        std::string original = ReadBytes(path);
        // An empty file is accepted as a new store, so a builder that wrote nothing would test the
        // wrong thing.
        ASSERT_FALSE(original.empty());

        LogCapture log;
        auto store = KeyValueStore::Open(path);
        ASSERT_FALSE(store->inMemory());
        EXPECT_EQ(store->path(), path);
        const fs::path& moved = store->movedAside();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.parent_path(), path.parent_path());
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(moved.filename().string().rfind("save.db.corrupt-", 0), 0u) << moved;
        EXPECT_EQ(ReadBytes(moved), original);

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The trailing space matters: the moved file's name begins with the same path, so without
        // it that name alone would satisfy the check.
        EXPECT_TRUE(log.Contains(path.string() + " "));
        EXPECT_TRUE(log.Contains(moved.string()));

        EXPECT_EQ(store->GetInt("coins", -1), -1);
        EXPECT_FALSE(store->HasKey("entry1"));
        ASSERT_TRUE(store->SetInt("coins", 3));
        store.reset();
        auto reopened = KeyValueStore::Open(path);
        EXPECT_EQ(reopened->GetInt("coins"), 3);
        EXPECT_TRUE(reopened->movedAside().empty());
        // Still one line, so the second open found the replacement sound and logged nothing.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(StoreRecoveryTest, CompanionFilesMoveAlongAndNamesNeverCollide) {
    WriteBytes(file, std::string(2048, 'G'));
    // SQLite looks for a log by this name. Left behind, it would lie beside the fresh store as if
    // it belonged to it.
    WriteBytes(dir / "save.db-wal", "wal bytes");
    auto first = KeyValueStore::Open(file);
    fs::path firstMoved = first->movedAside();
    ASSERT_FALSE(firstMoved.empty());
    if (fs::exists(dir / "save.db-wal")) {
        EXPECT_NE(ReadBytes(dir / "save.db-wal"), "wal bytes");  // the fresh store's own log
    }
    EXPECT_EQ(ReadBytes(firstMoved.string() + "-wal"), "wal bytes");
    // Closes the healthy store before its file is overwritten, so nothing it does on closing can
    // touch the new bytes.
    first.reset();

    // Again within the same second: the second copy gets a name of its own.
    WriteBytes(file, std::string(2048, 'H'));
    auto second = KeyValueStore::Open(file);
    ASSERT_FALSE(second->movedAside().empty());
    EXPECT_NE(second->movedAside(), firstMoved);
    EXPECT_EQ(ReadBytes(firstMoved), std::string(2048, 'G'));
    EXPECT_EQ(ReadBytes(second->movedAside()), std::string(2048, 'H'));
}

TEST_F(StoreRecoveryTest, AnEmptyFileOrMissingFolderIsSimplyANewStore) {
    const fs::path paths[] = {file, dir / "profiles" / "one" / "save.db"};
    WriteBytes(file, "");
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        {
            auto store = KeyValueStore::Open(path);
            EXPECT_FALSE(store->inMemory());
            EXPECT_TRUE(store->movedAside().empty());
            EXPECT_TRUE(store->SetInt("coins", 8));
        }
        EXPECT_EQ(KeyValueStore::Open(path)->GetInt("coins"), 8);
        // No line at any level, so neither case may produce even a warning.
        EXPECT_EQ(log.Lines().size(), 0u);
    }
}

TEST_F(StoreRecoveryTest, AnUnusableLocationFallsBackToMemoryWithOneError) {
    WriteBytes(dir / "a-file", "x");
    fs::create_directories(dir / "a-folder");
    // Below a regular file nothing can be created; a folder cannot be opened as a database (and
    // must not be moved aside as one). Both hold even when the tests run as root.
    const fs::path paths[] = {dir / "a-file" / "save.db", dir / "a-folder"};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto store = KeyValueStore::Open(path);
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(store->path().empty());
        EXPECT_TRUE(store->movedAside().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(path.string()));

        EXPECT_TRUE(store->SetInt("coins", 2));  // the game keeps running
        EXPECT_EQ(store->GetInt("coins"), 2);
        // Succeeds because this store never had a file, unlike one that left its file because of a
        // lock, where Flush reports false.
        EXPECT_TRUE(store->Flush());
    }
    // Neither obstacle may be renamed, replaced or written to by the failed attempts.
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
    EXPECT_EQ(ReadBytes(dir / "a-file"), "x");
}

}  // namespace
