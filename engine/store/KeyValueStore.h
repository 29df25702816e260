#pragma once
// The persistent key-value store that keeps every saved value of the game: a flat map from string
// keys to 32-bit ints, 32-bit floats or strings in one SQLite file.
//
// Durability: every write is its own committed transaction in WAL mode (synchronous=NORMAL), so a
// crash of the process loses nothing that was written. The game's thread never waits for the
// disk: the log is synced by a worker of the store's own (RequestFlush, and a second after any
// write), and it is folded into the main file when the store opens and closes, so a power cut
// loses at most the writes of the last moment and never tears one. Flush() makes everything
// durable at once, waiting for it (for the end of a run). A save locked by another program is
// waited for once; after that the store runs from memory and tries the file again now and then. A
// file that is not one of our stores is moved aside on open (never reset in place) and a fresh
// store starts; a location that cannot hold a file at all falls back to an in-memory store.
// Failures are logged through engine::Log and reported by return values; no call throws.
//
// All members may be called from any thread; calls are serialised on an internal mutex.
// Writes that belong together (a result with its reward, a purchase) go in one Transaction.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // ---- Opening -------------------------------------------------------------------------------

    // Opens (or creates, along with missing folders) the store at `file`. Never returns nullptr:
    // a foreign or damaged file (garbage, torn, another schema, a kv table of another shape) is
    // moved to "<file>.corrupt-YYYYMMDD-HHMMSS[-N]" and a fresh store starts there. A file that
    // cannot be used right now (read errors that persist over a few tries, read-only, locked) is
    // left exactly as it is and the store lives in memory, with saveProblem() set. Either case
    // writes exactly one error line.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    // A store that lives only as long as the object (tests, and the fallback when nothing is
    // attached to Prefs).
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // ---- Reading -------------------------------------------------------------------------------
    // A read returns `defaultValue` when the key was never written or holds another kind of value.

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // What is kept under a key, so a reader can tell "never written" from "another kind".
    enum class Kind { Absent, Int, Float, String, Other };
    Kind KindOf(std::string_view key) const;

    // ---- Writing -------------------------------------------------------------------------------
    // Each call commits at once. False (and one error line) when the write did not reach the store;
    // the previous value is then kept. A NaN float is refused: it cannot be stored faithfully.

    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // True when the key is absent afterwards (also when it never existed).
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Adds delta to the integer under key in one statement (atomic against other connections
    // too) and keeps the result within lo..hi. A value that is absent, of another kind or outside
    // lo..hi counts as defaultValue. Returns the stored result; on failure (one error line) the
    // value as a read sees it, unchanged.
    std::int32_t AddInt(std::string_view key, std::int32_t delta, std::int32_t defaultValue,
                        std::int32_t lo, std::int32_t hi);

    // Asks the store's worker to make every committed write durable against power loss (it syncs
    // the log), and returns at once; false once a sync has failed (saveProblem() says why).
    bool RequestFlush();

    // Makes every committed write durable against power loss: checkpoints the WAL into the main
    // file and syncs both (if another process pins the WAL, syncs the WAL itself instead), and on
    // the first call syncs the folder so a newly created file's entry is on disk too.
    // Inside a transaction it waits for the commit (and is dropped by a rollback).
    bool Flush();

    // ---- Writes that belong together -----------------------------------------------------------
    // A Transaction makes the writes made while it is open one commit: all of them land, or none
    // does. Open, the store belongs to its thread: other threads' calls wait until it ends. A
    // write that fails inside it dooms it: later writes are refused, and the end rolls every one
    // of them back, with one error line. Transactions nest; the outermost one commits, and an
    // inner one left without Commit dooms it.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        // Rolls back unless committed.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the writes were kept (for an inner one: when nothing failed so far).
        bool Commit();

    private:
        KeyValueStore& store_;
        std::unique_lock<std::recursive_mutex> lock_;
        bool ended_ = false;
        bool kept_ = false;
    };
    // Runs call once the open transaction commits, and never if it rolls back; at once when no
    // transaction is open. What is told about a change (a balance display) waits with it.
    void AfterCommit(std::function<void()> call);
    bool inTransaction() const;

    // ---- Where the values live -----------------------------------------------------------------

    const std::filesystem::path& path() const { return path_; }  // empty for in-memory
    // Where a foreign or damaged file found on open was moved, or empty.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    bool inMemory() const { return path_.empty(); }
    // Why progress is not being kept, or empty: the file could not be used at all (the store
    // runs in memory), or a write, commit or flush failed since the open. Stays set for the run.
    std::string saveProblem() const;

    // Identifies our files; written to PRAGMA application_id and user_version.
    static constexpr std::int32_t kApplicationId = 0x50444B56;  // "PDKV"
    static constexpr std::int32_t kSchemaVersion = 1;
    // How long a write waits for another process holding the file before it fails; after one
    // such failure the store runs from memory and no write waits again.
    static constexpr int kBusyTimeoutMs = 2000;
    // While running from memory, every this many writes (and at each flush) the file is tried
    // again, without waiting; once it takes the writes, everything in memory is written back.
    static constexpr int kRetryEveryWrites = 8;
    // How long the worker lets a write stand unsynced when no flush was asked for.
    static constexpr int kSyncAfterMs = 1000;
    // The log above this size is folded into the main file by the worker during the run.
    static constexpr std::int64_t kLogLimitBytes = 8 << 20;

    // Writes that waited for another process's lock and gave up (each one waited the busy
    // timeout): at most one per time the file is found locked.
    int lockWaits() const;
    // True while the file is locked by another program and the values live in memory.
    bool runningFromMemory() const;

private:
    // The statements reads and writes go through; prepared once per connection and reused.
    enum Statement { Select, Exists, Upsert, Remove, RemoveAll, AddClamped, StatementCount };

    KeyValueStore() = default;

    // Takes over an open, set-up connection; false when our statements cannot be prepared on it.
    bool Adopt(sqlite3* db);
    void Close();
    void BeginTransaction();
    // Ends the transaction this depth opened; kept when it committed.
    bool EndTransaction(bool commit);
    // Runs one write statement with the key (if any) bound as ?1 and `bindValue` binding ?2.
    template <class BindValue>
    bool Write(Statement which, std::string_view key, std::string_view action, BindValue bindValue);
    // Runs the lookup for `key`; `read` turns the found row into the result.
    template <class Result, class ReadRow>
    Result Lookup(Statement which, std::string_view key, Result defaultValue, ReadRow read) const;

    // Moves the values into memory when the file is locked by another program (true when it
    // did); the file's connection is kept for the retries.
    bool GoToMemory(int rc);
    // While in memory: every kRetryEveryWrites calls (or now, when `now`), tries to write the
    // values back to the file without waiting, and goes back to it when that works.
    void MaybeRetry(bool now);
    void StartDurability();
    void StopDurability();
    struct Durability;

    sqlite3* db_ = nullptr;
    sqlite3* lockedFile_ = nullptr;  // the file's connection while running from memory
    int writesSinceRetry_ = 0;
    int lockWaits_ = 0;
    std::string lockProblem_;  // the saveProblem_ the lock set, cleared once the file takes it
    std::unique_ptr<Durability> durability_;
    bool durabilityTold_ = false;  // the worker's failure has been logged
    sqlite3_stmt* statements_[StatementCount] = {};
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string saveProblem_;
    void NoteProblem(const std::string& what);
    bool folderSynced_ = false;  // the file's folder entry was made durable by a Flush
    // The open transaction: how deeply nested, whether a write in it failed, and what waits
    // for its commit.
    int transactionDepth_ = 0;
    bool transactionDoomed_ = false;
    bool flushAfterCommit_ = false;
    bool requestAfterCommit_ = false;
    // A write reached the store: the worker syncs it within kSyncAfterMs.
    void Committed();
    std::vector<std::function<void()>> afterCommit_;
    // Recursive: a transaction holds it while its writes take it again.
    mutable std::recursive_mutex mutex_;
};

}  // namespace engine
