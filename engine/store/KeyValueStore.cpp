#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace engine {

struct KeyValueStore::Durability {
    std::mutex mutex;
    std::condition_variable wake;
    bool asked = false;
    bool stop = false;
    std::string problem;  // the first sync that failed, for saveProblem()
    std::atomic<std::uint64_t> commits{0};
    std::thread thread;
};

namespace fs = std::filesystem;

namespace {

// STRICT + ANY keeps each value's storage class exactly as bound (a plain ANY column would have
// numeric affinity and turn the string "12" into an integer); the storage class is the value's
// kind.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)"
    " STRICT, WITHOUT ROWID;";

constexpr const char* kStatementSql[] = {
    "SELECT value FROM kv WHERE key = ?1",
    "SELECT 1 FROM kv WHERE key = ?1",
    "INSERT INTO kv(key, value) VALUES(?1, ?2)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
    // One statement, so two games on one folder cannot lose each other's steps. A stored value
    // of another kind or outside lo..hi counts as the default, as a read would see it.
    "INSERT INTO kv(key, value) VALUES(?1, max(?4, min(?5, ?3 + ?2)))"
    " ON CONFLICT(key) DO UPDATE SET value = max(?4, min(?5, ?2 +"
    " CASE WHEN typeof(value) = 'integer' AND value BETWEEN ?4 AND ?5 THEN value ELSE ?3 END))"
    " RETURNING value",
};

// What a look at an opened file found.
enum class Verdict {
    Ours,      // one of our stores
    Fresh,     // an empty database: becomes a new store
    NotOurs,   // garbage, damaged or foreign: move it aside
    Unusable,  // cannot be read or written here (permissions, locks, I/O): leave it alone
};

struct Inspection {
    Verdict verdict;
    std::string reason;
    bool ioError = false;  // the disk failed a read or write: worth trying again
};

std::string ErrorText(sqlite3* db) {
    return Str(sqlite3_errmsg(db), " (code ", sqlite3_extended_errcode(db), ")");
}

// Damage shows as NOTADB/CORRUPT; anything else (busy, locked, I/O, permissions) says nothing
// about the file's content, so such a file must never be moved aside.
Inspection Failed(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    Verdict verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::NotOurs
                                                                            : Verdict::Unusable;
    return {verdict, ErrorText(db), primary == SQLITE_IOERR};
}

// Runs a one-column query and keeps the first row's text. Returns the step/prepare code.
int QueryText(sqlite3* db, const char* sql, std::string& first) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    bool haveRow = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!haveRow) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            haveRow = true;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& value) {
    std::string text;
    int rc = QueryText(db, sql, text);
    value = rc == SQLITE_OK ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    return rc;
}

// The check reports a page it could not read (an I/O error) as one of its rows, in the same
// words as damage would be; such a row says nothing about the file's content.
bool ReadFailureRow(const std::string& row) {
    return row.find("unable to get the page") != std::string::npos ||
           row.find("error code=") != std::string::npos;
}

// Tries again a few times before calling a file that could not be read damaged or unreadable.
constexpr int kCheckAttempts = 3;

Inspection Check(sqlite3* db) {
    std::string check;
    for (int attempt = 1;; ++attempt) {
        check.clear();
        int rc = QueryText(db, "PRAGMA quick_check", check);
        if (rc == SQLITE_OK && check == "ok") {
            return {Verdict::Ours, {}};
        }
        const bool ioTrouble =
            rc != SQLITE_OK ? (rc & 0xff) == SQLITE_IOERR : ReadFailureRow(check);
        if (!ioTrouble || attempt == kCheckAttempts) {
            if (rc != SQLITE_OK) {
                return Failed(db, rc);
            }
            if (ioTrouble) {
                return {Verdict::Unusable, "the file could not be read: " + check, true};
            }
            return {Verdict::NotOurs, "integrity check failed: " + check};
        }
    }
}

// Our statements need a kv table of exactly (key primary key, value).
constexpr const char* kShapeSql =
    "SELECT count(*) FROM pragma_table_info('kv')"
    " WHERE (name = 'key' AND pk = 1) OR (name = 'value' AND pk = 0)";
constexpr const char* kColumnsSql = "SELECT count(*) FROM pragma_table_info('kv')";

Inspection Inspect(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        return {Verdict::Unusable, "the file is read-only"};
    }
    if (Inspection checked = Check(db); checked.verdict != Verdict::Ours) {
        return checked;
    }
    std::int64_t appId = 0, version = 0, objects = 0, tables = 0;
    const std::pair<const char*, std::int64_t*> queries[] = {
        {"PRAGMA application_id", &appId},
        {"PRAGMA user_version", &version},
        {"SELECT count(*) FROM sqlite_schema", &objects},
        {"SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &tables},
    };
    for (const auto& [sql, out] : queries) {
        if (int rc = QueryInt(db, sql, *out); rc != SQLITE_OK) {
            return Failed(db, rc);
        }
    }
    if (appId == 0 && version == 0 && objects == 0) {
        return {Verdict::Fresh, {}};
    }
    if (appId != KeyValueStore::kApplicationId) {
        return {Verdict::NotOurs, Str("a database of another kind (application_id ", appId, ")")};
    }
    if (version != KeyValueStore::kSchemaVersion) {
        return {Verdict::NotOurs, Str("schema version ", version, ", this build reads ",
                                      KeyValueStore::kSchemaVersion)};
    }
    if (tables != 1) {
        return {Verdict::NotOurs, "the values table is missing"};
    }
    std::int64_t shape = 0, columns = 0;
    for (const auto& [sql, out] :
         {std::pair{kShapeSql, &shape}, std::pair{kColumnsSql, &columns}}) {
        if (int rc = QueryInt(db, sql, *out); rc != SQLITE_OK) {
            return Failed(db, rc);
        }
    }
    if (shape != 2 || columns != 2) {
        return {Verdict::NotOurs,
                "the values table has another shape (no key column as its primary key)"};
    }
    return {Verdict::Ours, {}};
}

// Journal mode and schema. `fresh` creates the table and marks the file as ours.
Inspection SetUp(sqlite3* db, bool onDisk, bool fresh) {
    if (onDisk) {
        std::string mode;
        if (int rc = QueryText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
            return Failed(db, rc);
        }
        if (mode != "wal") {
            // Still crash-safe per commit in rollback mode, only slower; worth knowing, not fatal.
            Log::Warning(Str("Save store: write-ahead log unavailable, journal mode is ", mode));
        }
        if (int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            return Failed(db, rc);
        }
    }
    if (fresh) {
        // IF NOT EXISTS and one immediate transaction: another process may set up the same file.
        std::string init = Str("BEGIN IMMEDIATE;", kCreateSchema,
                               "PRAGMA application_id=", KeyValueStore::kApplicationId, ";",
                               "PRAGMA user_version=", KeyValueStore::kSchemaVersion, ";COMMIT;");
        if (int rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Inspection failed = Failed(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    return {Verdict::Ours, {}};
}

struct Connection {
    sqlite3* db = nullptr;
    Inspection inspection{Verdict::Unusable, {}};
};

Connection OpenFile(const fs::path& file) {
    Connection c;
    int rc = sqlite3_open_v2(
        file.c_str(), &c.db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (rc != SQLITE_OK) {
        c.inspection = {Verdict::Unusable, c.db != nullptr ? ErrorText(c.db) : sqlite3_errstr(rc),
                        (rc & 0xff) == SQLITE_IOERR};
        sqlite3_close_v2(c.db);
        c.db = nullptr;
        return c;
    }
    sqlite3_busy_timeout(c.db, KeyValueStore::kBusyTimeoutMs);
    // Closing would checkpoint into (and trim the log of) a file we may be about to move aside;
    // what we move must be exactly what we found.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    c.inspection = Inspect(c.db);
    if (c.inspection.verdict == Verdict::Ours || c.inspection.verdict == Verdict::Fresh) {
        sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        c.inspection = SetUp(c.db, true, c.inspection.verdict == Verdict::Fresh);
    }
    if (c.inspection.verdict != Verdict::Ours) {
        sqlite3_close_v2(c.db);
        c.db = nullptr;
    }
    return c;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// The companions SQLite may keep next to a database; they belong with it (a WAL holds committed
// data, a hot journal holds what restores a half-done transaction).
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames `file` and its companions to "<file>.corrupt-YYYYMMDD-HHMMSS[-N]". Returns the new
// name of the main file (empty if it was not moved); `failure` is set if anything stayed behind.
fs::path MoveAside(const fs::path& file, std::string& failure) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = file.string() + ".corrupt-" + stamp;

    fs::path target;
    for (int n = 0; n < 10000 && target.empty(); ++n) {
        fs::path candidate = n == 0 ? fs::path(base) : fs::path(Str(base, "-", n));
        bool taken = Exists(candidate);
        for (std::string_view suffix : kCompanions) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            target = candidate;
        }
    }
    if (target.empty()) {
        failure = "no free name for it";
        return {};
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        failure = ec.message();
        return {};
    }
    for (std::string_view suffix : kCompanions) {
        fs::path from = WithSuffix(file, suffix);
        if (Exists(from)) {
            fs::rename(from, WithSuffix(target, suffix), ec);
            if (ec) {
                failure = Str("could not move ", from.string(), ": ", ec.message());
            }
        }
    }
    return target;
}

// Every statement is reset and unbound when its use ends: a SELECT left mid-way would hold a read
// snapshot that blocks checkpoints, and bindings point at caller memory.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind NULL, not the empty string.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Syncs the file behind a connection's main database or its WAL (by file-control opcode).
bool SyncFile(sqlite3* db, int opcode) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", opcode, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr) {
        return true;  // not open: nothing of it to sync
    }
    return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

// A new file (or one renamed on open) survives power loss only once its folder entry is on disk;
// SQLite syncs the folder for its logs, not for the main file.
bool SyncFolderOf(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// ---- Opening ------------------------------------------------------------------------------------

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    // Exactly one error line per open, whatever went wrong: collected here, written at the end.
    std::string error;
    const std::string memoryOnly = "; values are kept in memory only";
    sqlite3* db = nullptr;

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }
    if (ec) {
        error = Str("Save store: cannot create folder ", file.parent_path().string(), " for ",
                    file.string(), " (", ec.message(), ")", memoryOnly);
    } else {
        Connection c = OpenFile(file);
        // A failing disk often fails once; the file is left alone whatever happens.
        for (int attempt = 1; c.db == nullptr && c.inspection.ioError && attempt < kCheckAttempts;
             ++attempt) {
            c = OpenFile(file);
        }
        if (c.inspection.verdict == Verdict::NotOurs) {
            std::string failure;
            store->movedAside_ = MoveAside(file, failure);
            std::string what = Str("Save store: ", file.string(), " is not a valid store (",
                                   c.inspection.reason, ")");
            if (!failure.empty()) {
                // Creating a fresh file now could discard a companion that stayed behind.
                error = Str(what, "; moving it aside",
                            store->movedAside_.empty() ? "" : " to " + store->movedAside_.string(),
                            " failed: ", failure, memoryOnly);
            } else {
                c = OpenFile(file);
                error = Str(what, "; moved it to ", store->movedAside_.string());
                error += c.db != nullptr ? std::string(" and started a fresh store")
                                         : Str(" but a fresh store could not be created (",
                                               c.inspection.reason, ")", memoryOnly);
            }
        } else if (c.db == nullptr) {
            error = Str("Save store: cannot open ", file.string(), " (", c.inspection.reason, ")",
                        memoryOnly);
        }
        db = c.db;
    }

    if (db != nullptr) {
        if (store->Adopt(db)) {
            store->path_ = file;
            // Folding the log into the main file syncs both; the worker does it, not the game.
            sqlite3_wal_autocheckpoint(db, 0);
            store->StartDurability();
        } else {
            error =
                Str("Save store: cannot use ", file.string(), " (", ErrorText(db), ")", memoryOnly);
            store->Close();
        }
    }
    if (store->db_ == nullptr) {
        fs::path movedAside = store->movedAside_;
        store = OpenInMemory();
        store->movedAside_ = movedAside;
        store->saveProblem_ = error;
    }
    if (!error.empty()) {
        Log::Error(error);
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK || SetUp(db, false, true).verdict != Verdict::Ours || !store->Adopt(db)) {
        // Only out of memory gets here; the store then answers defaults and refuses writes.
        Log::Error(Str("Save store: cannot create an in-memory store (",
                       db != nullptr ? ErrorText(db) : sqlite3_errstr(rc), ")"));
        if (store->db_ == nullptr) {
            sqlite3_close_v2(db);
        }
        store->Close();
    }
    return store;
}

bool KeyValueStore::Adopt(sqlite3* db) {
    db_ = db;
    for (int i = 0; i < StatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &statements_[i], nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void KeyValueStore::Close() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // The last connection to close checkpoints the WAL into the main file.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    sqlite3_close_v2(lockedFile_);
    lockedFile_ = nullptr;
}

KeyValueStore::~KeyValueStore() {
    Prefs::Forget(this);
    StopDurability();
    std::lock_guard lock(mutex_);
    Close();
}

// ---- Reading ------------------------------------------------------------------------------------

template <class Result, class ReadRow>
Result KeyValueStore::Lookup(Statement which, std::string_view key, Result defaultValue,
                             ReadRow read) const {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) {
        return defaultValue;
    }
    sqlite3_stmt* stmt = statements_[which];
    StatementUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    if (rc == SQLITE_ROW) {
        return read(stmt, defaultValue);
    }
    if (rc != SQLITE_DONE) {
        Log::Error(Str("Save store: reading '", key, "' failed: ", ErrorText(db_)));
    }
    return defaultValue;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Lookup(Select, key, defaultValue, [](sqlite3_stmt* stmt, std::int32_t def) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) {
            return def;
        }
        std::int64_t value = sqlite3_column_int64(stmt, 0);
        bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
        return fits ? static_cast<std::int32_t>(value) : def;
    });
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup(Select, key, defaultValue, [](sqlite3_stmt* stmt, float def) {
        return sqlite3_column_type(stmt, 0) == SQLITE_FLOAT
                   ? static_cast<float>(sqlite3_column_double(stmt, 0))
                   : def;
    });
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Lookup(Select, key, std::string(defaultValue), [](sqlite3_stmt* stmt, std::string def) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            return def;
        }
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        int size = sqlite3_column_bytes(stmt, 0);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size)
                               : std::string();
    });
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Lookup(Exists, key, false, [](sqlite3_stmt*, bool) { return true; });
}

KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
    return Lookup(Select, key, Kind::Absent, [](sqlite3_stmt* stmt, Kind) {
        switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER:
                return Kind::Int;
            case SQLITE_FLOAT:
                return Kind::Float;
            case SQLITE_TEXT:
                return Kind::String;
            default:
                return Kind::Other;
        }
    });
}

// ---- Writing ------------------------------------------------------------------------------------

template <class BindValue>
bool KeyValueStore::Write(Statement which, std::string_view key, std::string_view action,
                          BindValue bindValue) {
    std::lock_guard lock(mutex_);
    if (transactionDepth_ > 0 && transactionDoomed_) {
        // It would be rolled back with the rest; the failure that doomed it was logged.
        Log::Debug(Str("Save store: ", action, " '", key, "' skipped: its group already failed"));
        return false;
    }
    if (db_ == nullptr) {
        Log::Error(Str("Save store: ", action, " '", key, "' failed: the store is not available"));
        NoteProblem("the store is not available");
        transactionDoomed_ = transactionDepth_ > 0;
        return false;
    }
    MaybeRetry(false);
    int rc = SQLITE_OK;
    std::string error;
    {
        sqlite3_stmt* stmt = statements_[which];
        StatementUse use(stmt);
        rc = which == RemoveAll ? SQLITE_OK : BindText(stmt, 1, key);
        if (rc == SQLITE_OK) {
            rc = bindValue(stmt);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) {
            error = ErrorText(db_);
        }
    }
    if (rc != SQLITE_DONE) {
        if (transactionDepth_ == 0 && GoToMemory(rc)) {
            return Write(which, key, action, bindValue);
        }
        Log::Error(Str("Save store: ", action, " '", key, "' failed: ", error));
        NoteProblem(error);
        transactionDoomed_ = transactionDepth_ > 0;
        return false;
    }
    Committed();
    return true;
}

std::int32_t KeyValueStore::AddInt(std::string_view key, std::int32_t delta,
                                   std::int32_t defaultValue, std::int32_t lo, std::int32_t hi) {
    std::lock_guard lock(mutex_);
    auto asRead = [&] {
        const std::int32_t value = GetInt(key, defaultValue);
        return value >= lo && value <= hi ? value : defaultValue;
    };
    if (transactionDepth_ > 0 && transactionDoomed_) {
        return asRead();
    }
    if (db_ == nullptr) {
        Log::Error(Str("Save store: adding to '", key, "' failed: the store is not available"));
        NoteProblem("the store is not available");
        transactionDoomed_ = transactionDepth_ > 0;
        return asRead();
    }
    MaybeRetry(false);
    std::int64_t result = 0;
    int rc = SQLITE_OK;
    std::string error;
    {
        sqlite3_stmt* stmt = statements_[AddClamped];
        StatementUse use(stmt);
        rc = BindText(stmt, 1, key);
        const std::int64_t binds[] = {delta, defaultValue, lo, hi};
        for (int i = 0; i < 4 && rc == SQLITE_OK; ++i) {
            rc = sqlite3_bind_int64(stmt, i + 2, binds[i]);
        }
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            result = sqlite3_column_int64(stmt, 0);
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) {
            error = ErrorText(db_);
        }
    }
    if (rc != SQLITE_DONE) {
        if (transactionDepth_ == 0 && GoToMemory(rc)) {
            return AddInt(key, delta, defaultValue, lo, hi);
        }
        Log::Error(Str("Save store: adding to '", key, "' failed: ", error));
        NoteProblem(error);
        transactionDoomed_ = transactionDepth_ > 0;
        return asRead();
    }
    Committed();
    return static_cast<std::int32_t>(result);
}

void KeyValueStore::NoteProblem(const std::string& what) {
    if (saveProblem_.empty()) {
        saveProblem_ = what;
    }
}

std::string KeyValueStore::saveProblem() const {
    std::lock_guard lock(mutex_);
    if (saveProblem_.empty() && durability_ != nullptr) {
        std::lock_guard worker(durability_->mutex);
        return durability_->problem;
    }
    return saveProblem_;
}

int KeyValueStore::lockWaits() const {
    std::lock_guard lock(mutex_);
    return lockWaits_;
}

bool KeyValueStore::runningFromMemory() const {
    std::lock_guard lock(mutex_);
    return lockedFile_ != nullptr;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(Upsert, key, "writing",
                 [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL; refusing keeps the previous value instead of a broken one.
        Log::Error(Str("Save store: refused to write NaN to '", key, "'"));
        return false;
    }
    return Write(Upsert, key, "writing", [value](sqlite3_stmt* stmt) {
        return sqlite3_bind_double(stmt, 2, static_cast<double>(value));
    });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Write(Upsert, key, "writing",
                 [value](sqlite3_stmt* stmt) { return BindText(stmt, 2, value); });
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return Write(Remove, key, "deleting", [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool KeyValueStore::DeleteAll() {
    return Write(RemoveAll, "*", "deleting", [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool KeyValueStore::Flush() {
    std::lock_guard lock(mutex_);
    if (transactionDepth_ > 0) {
        flushAfterCommit_ = true;  // a checkpoint cannot run inside the open write
        return true;
    }
    if (db_ == nullptr) {
        return false;
    }
    if (inMemory()) {
        return true;
    }
    MaybeRetry(true);
    if (lockedFile_ != nullptr) {
        return false;  // still locked: the values are in memory only, as saveProblem() says
    }
    // A FULL checkpoint waits (busy timeout) for writers and old readers, syncs the WAL, copies it
    // into the main file and syncs that: afterwards the main file alone holds everything.
    int logFrames = -1;
    int copiedFrames = -1;
    int rc =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &copiedFrames);
    std::string failure;
    if (rc == SQLITE_OK && logFrames < 0) {
        // Not in WAL mode (the file system refused it): the main file is all there is.
        failure = SyncFile(db_, SQLITE_FCNTL_FILE_POINTER) ? "" : "syncing the file failed";
    } else if (rc == SQLITE_OK && logFrames == copiedFrames) {
        // Fully checkpointed and synced.
    } else if ((rc & 0xff) == SQLITE_BUSY || rc == SQLITE_OK) {
        // Another process pins part of the WAL: syncing the WAL itself makes its commits durable
        // (recovery replays them after a power loss).
        failure = SyncFile(db_, SQLITE_FCNTL_JOURNAL_POINTER) ? "" : "syncing the log failed";
    } else {
        failure = ErrorText(db_);
    }
    if (failure.empty() && !folderSynced_) {
        folderSynced_ = SyncFolderOf(path_);
        failure = folderSynced_ ? "" : "syncing its folder failed";
    }
    if (!failure.empty()) {
        Log::Error(Str("Save store: flushing ", path_.string(), " failed: ", failure));
        NoteProblem(failure);
        return false;
    }
    return true;
}

// ---- Durability on the store's worker -----------------------------------------------------------

namespace {

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Folds the log into the main file without waiting for anyone (a checkpoint syncs the log, then
// the main file), and when all of it went in, starts the next log with a write of this
// connection's: the first write of a log syncs its header, which is this thread's to wait for,
// not the game's.
std::string FoldLog(sqlite3* db) {
    int logFrames = -1;
    int copiedFrames = -1;
    int rc =
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK && !IsBusy(rc)) {
        return ErrorText(db);
    }
    if (rc == SQLITE_OK && logFrames >= 0 && logFrames == copiedFrames) {
        const std::string restart =
            Str("BEGIN IMMEDIATE;PRAGMA user_version=", KeyValueStore::kSchemaVersion, ";COMMIT;");
        if (sqlite3_exec(db, restart.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // busy: the next fold
        }
    }
    return {};
}

std::int64_t LogSize(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(WithSuffix(file, "-wal"), ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

void KeyValueStore::StartDurability() {
    durability_ = std::make_unique<Durability>();
    Durability& d = *durability_;
    d.thread = std::thread([&d, file = path_] {
        std::string problem;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                            nullptr) != SQLITE_OK) {
            problem = db != nullptr ? ErrorText(db) : std::string("cannot open it");
        } else {
            sqlite3_busy_timeout(db, KeyValueStore::kBusyTimeoutMs);
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            // What an earlier run left in the log goes into the main file, and this run's log
            // starts here.
            problem = FoldLog(db);
            // A read opens the log, so it can be synced below.
            sqlite3_exec(db, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr);
        }
        bool folderSynced = false;
        std::uint64_t synced = 0;
        bool asked = true;  // the open's own writes, and the folder entry
        while (problem.empty()) {
            const std::uint64_t commits = d.commits.load();
            if (asked || commits != synced) {
                if (!SyncFile(db, SQLITE_FCNTL_JOURNAL_POINTER)) {
                    problem = "syncing the log failed";
                    break;
                }
                synced = commits;
            }
            if (!folderSynced && !(folderSynced = SyncFolderOf(file))) {
                problem = "syncing its folder failed";
                break;
            }
            if (LogSize(file) > KeyValueStore::kLogLimitBytes) {
                problem = FoldLog(db);
                if (!problem.empty()) {
                    break;
                }
            }
            std::unique_lock lock(d.mutex);
            if (d.stop && !d.asked) {
                break;
            }
            d.wake.wait_for(lock, std::chrono::milliseconds(KeyValueStore::kSyncAfterMs),
                            [&] { return d.asked || d.stop; });
            asked = std::exchange(d.asked, false);
        }
        if (!problem.empty()) {
            // Told by the game's thread (the log is the game's): the next flush asked says it.
            std::lock_guard lock(d.mutex);
            d.problem = problem;
        }
        sqlite3_close_v2(db);
    });
}

void KeyValueStore::StopDurability() {
    if (durability_ == nullptr) {
        return;
    }
    {
        std::lock_guard lock(durability_->mutex);
        durability_->stop = true;
    }
    durability_->wake.notify_one();
    durability_->thread.join();
}

void KeyValueStore::Committed() {
    if (durability_ != nullptr) {
        durability_->commits.fetch_add(1, std::memory_order_relaxed);
    }
}

bool KeyValueStore::RequestFlush() {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) {
        return false;
    }
    if (transactionDepth_ > 0) {
        requestAfterCommit_ = true;  // what is to be synced is not committed yet
        return true;
    }
    MaybeRetry(true);
    if (durability_ == nullptr) {
        return true;  // in memory: nothing to sync
    }
    std::string problem;
    {
        std::lock_guard worker(durability_->mutex);
        durability_->asked = true;
        problem = durability_->problem;
    }
    durability_->wake.notify_one();
    if (!problem.empty() && !durabilityTold_) {
        durabilityTold_ = true;
        Log::Error(Str("Save store: making ", path_.string(), " durable failed: ", problem));
    }
    return problem.empty();
}

// ---- A save locked by another program -----------------------------------------------------------

bool KeyValueStore::GoToMemory(int rc) {
    if (!IsBusy(rc) || lockedFile_ != nullptr || inMemory() || db_ == nullptr ||
        sqlite3_get_autocommit(db_) == 0) {
        return false;
    }
    ++lockWaits_;
    // Whatever happens below, no write waits for this lock again.
    sqlite3_busy_timeout(db_, 0);
    const std::string why = Str(path_.string(), " is locked by another program");
    sqlite3* memory = nullptr;
    bool copied = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                  nullptr) == SQLITE_OK;
    if (copied) {
        sqlite3_backup* copy = sqlite3_backup_init(memory, "main", db_, "main");
        copied = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        copied = sqlite3_backup_finish(copy) == SQLITE_OK && copied;
    }
    sqlite3* file = db_;
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (!copied || !Adopt(memory)) {
        for (sqlite3_stmt*& stmt : statements_) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        sqlite3_close_v2(memory);
        if (!Adopt(file)) {
            Close();
        }
        Log::Error(Str("Save store: ", why, "; its values could not be kept in memory"));
        return false;
    }
    lockedFile_ = file;
    writesSinceRetry_ = 0;
    Log::Error(Str("Save store: ", why, "; running from memory, trying the file now and then"));
    if (saveProblem_.empty()) {
        saveProblem_ = lockProblem_ = why;
    }
    return true;
}

void KeyValueStore::MaybeRetry(bool now) {
    if (lockedFile_ == nullptr || transactionDepth_ > 0) {
        return;
    }
    if (!now && ++writesSinceRetry_ < kRetryEveryWrites) {
        return;
    }
    writesSinceRetry_ = 0;
    // One write transaction over the whole file (the copy keeps its write-ahead log), or none.
    sqlite3_backup* back = sqlite3_backup_init(lockedFile_, "main", db_, "main");
    bool written = back != nullptr && sqlite3_backup_step(back, -1) == SQLITE_DONE;
    written = sqlite3_backup_finish(back) == SQLITE_OK && written;
    if (!written) {
        return;  // still locked
    }
    sqlite3* memory = db_;
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close_v2(memory);
    sqlite3* file = std::exchange(lockedFile_, nullptr);
    sqlite3_busy_timeout(file, kBusyTimeoutMs);
    if (!Adopt(file)) {
        Close();
        return;
    }
    Log::Warning(Str("Save store: ", path_.string(),
                     " can be written again; what was kept in memory is in it now"));
    if (!lockProblem_.empty() && saveProblem_ == lockProblem_) {
        saveProblem_.clear();
    }
    lockProblem_.clear();
    Committed();
}

// ---- Writes that belong together ----------------------------------------------------------------

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store), lock_(store.mutex_) {
    store_.BeginTransaction();
}

KeyValueStore::Transaction::~Transaction() {
    if (!ended_) {
        store_.EndTransaction(false);
    }
}

bool KeyValueStore::Transaction::Commit() {
    if (!ended_) {
        ended_ = true;
        kept_ = store_.EndTransaction(true);
    }
    return kept_;
}

void KeyValueStore::BeginTransaction() {
    if (transactionDepth_++ > 0) {
        return;  // joins the open one
    }
    transactionDoomed_ = false;
    flushAfterCommit_ = requestAfterCommit_ = false;
    afterCommit_.clear();
    // IMMEDIATE takes the write lock now (waiting the busy timeout for another process), so no
    // write inside can fail for want of it.
    MaybeRetry(false);
    int rc = db_ != nullptr ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)
                            : SQLITE_ERROR;
    if (rc != SQLITE_OK && GoToMemory(rc)) {
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string why =
            db_ != nullptr ? ErrorText(db_) : std::string("the store is not available");
        Log::Error(Str("Save store: cannot start a group of writes: ", why,
                       "; none of them will be kept"));
        NoteProblem(why);
        transactionDoomed_ = true;
    }
}

bool KeyValueStore::EndTransaction(bool commit) {
    if (--transactionDepth_ > 0) {
        // An inner group left without Commit fails the whole.
        transactionDoomed_ = transactionDoomed_ || !commit;
        return !transactionDoomed_;
    }
    // A failed statement may have ended the transaction inside SQLite already.
    const bool open = db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
    bool kept = false;
    if (commit && !transactionDoomed_ && open) {
        kept = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!kept) {
            Log::Error(Str("Save store: a group of writes could not be committed (", ErrorText(db_),
                           "); none of them was kept"));
            NoteProblem(ErrorText(db_));
        }
    } else if (commit) {
        Log::Error("Save store: a group of writes failed part-way; none of it was kept");
    }
    if (!kept && db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::vector<std::function<void()>> calls;
    calls.swap(afterCommit_);
    transactionDoomed_ = false;
    if (kept) {
        Committed();
    }
    if (kept && std::exchange(flushAfterCommit_, false)) {
        Flush();
    }
    if (kept && std::exchange(requestAfterCommit_, false)) {
        RequestFlush();
    }
    flushAfterCommit_ = requestAfterCommit_ = false;
    if (kept) {
        // Still under the lock: what they read is what was committed.
        for (const std::function<void()>& call : calls) {
            call();
        }
    }
    return kept;
}

void KeyValueStore::AfterCommit(std::function<void()> call) {
    std::unique_lock lock(mutex_);
    if (transactionDepth_ > 0) {
        afterCommit_.push_back(std::move(call));
        return;
    }
    lock.unlock();
    call();
}

bool KeyValueStore::inTransaction() const {
    std::lock_guard lock(mutex_);
    return transactionDepth_ > 0;
}

}  // namespace engine
