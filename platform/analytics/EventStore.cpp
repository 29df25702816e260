/*
 * Keeps analytics events in an SQLite file until they are removed, numbered by a rising seq that
 * sets their order. Open settles on one connection that every later call uses: the given file, a
 * fresh one after a damaged file is moved aside, or a database in memory. Append writes a batch,
 * Oldest reads from the front without deleting, and Remove deletes by the seqs that Oldest gave.
 * The two trims delete from the old end and add what they delete to a running count in the meta
 * table.
 */
#include "platform/analytics/EventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::Str;

namespace platform {
namespace {

// AUTOINCREMENT never hands out a used seq again, so a late Remove cannot hit a newer event. The
// unique id makes a repeated event fail its insert. IF NOT EXISTS lets the same text run at every
// open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " params TEXT NOT NULL, time REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// The state moves on by an odd constant, so it visits all 2^64 values before repeating; the lines
// after that only scramble the result and leave the state alone.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Each half is padded to 16 digits, so an id always has 32 and the buffer one more for the
// terminator: 1 and 255 give fifteen zeros, 1, fourteen zeros, ff.
std::string Hex(std::uint64_t a, std::uint64_t b) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

// Returns the new path, or an empty one when the file was not moved, which Open takes as a sign
// not to start a fresh store there.
fs::path MoveAside(const fs::path& file) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = file.string() + ".corrupt-" + stamp;
    std::error_code ec;
    // A second move within the same second gets -1, then -2, so an earlier copy is not
    // overwritten. When exists fails it returns false, which ends the loop with ec set.
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    if (ec) {
        return {};  // the folder cannot even be looked at: leave the file where it is
    }
    fs::rename(file, target, ec);
    if (ec) {
        return {};
    }
    // SQLite finds these files by the database's name, so one left behind would sit beside the
    // fresh store. Either may be absent, so a failed rename is ignored.
    for (const char* companion : {"-wal", "-shm"}) {
        fs::rename(file.string() + companion, target.string() + companion, ec);
    }
    return target;
}

// What a failed open found: a file whose contents are not a store of ours may be moved aside;
// one that cannot be opened, read or written right now (permissions, a read-only file or
// folder, a lock, an I/O error) is left exactly as it is, with every event it holds.
bool IsDamage(int code) {
    // Extended codes keep the primary code in their low byte: 779, a corrupt index, is 3 * 256 +
    // 11, and 11 is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens file and checks it is ours (or new); null when it is not, with damaged set when its
// contents (not the file system) are at fault.
sqlite3* OpenOurs(const fs::path& file, std::string& why, bool& damaged) {
    damaged = false;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; closing null does nothing.
        why = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        damaged = db != nullptr && IsDamage(sqlite3_extended_errcode(db));
        sqlite3_close(db);
        return nullptr;
    }
    // Another connection's lock is waited for up to two seconds before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    // -1 means not read, because 0 is a real answer for both: a new database has id 0 and no
    // tables.
    int appId = -1;
    int tables = -1;
    int readError = SQLITE_OK;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        appId = sqlite3_column_int(st, 0);
    } else {
        // Taken before the next call on the connection replaces it. The second query records its
        // error only if the first had none, so the earliest cause is reported.
        readError = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        tables = sqlite3_column_int(st, 0);
    } else if (readError == SQLITE_OK) {
        readError = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(st);
    // Both must be zero. Another program's database often has id 0 too, but with, say, three
    // tables it is not fresh and is refused below.
    const bool fresh = appId == 0 && tables == 0;
    // The order matters: reading comes first, then identity, and only a file that passes both is
    // written to, so a foreign database is not altered here.
    if (appId < 0 || tables < 0) {
        why = sqlite3_errstr(readError);
        damaged = IsDamage(readError);
    } else if (!fresh && appId != EventStore::kApplicationId) {
        why = "not an event store of this game";
        damaged = true;
    } else if (sqlite3_exec(db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                            // the log is cut back to this after each checkpoint
                            "PRAGMA journal_size_limit=1048576; PRAGMA wal_autocheckpoint=100;",
                            nullptr, nullptr, nullptr) != SQLITE_OK ||
               sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
               sqlite3_exec(db, Str("PRAGMA application_id=", EventStore::kApplicationId).c_str(),
                            nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        damaged = IsDamage(sqlite3_extended_errcode(db));
    } else {
        return db;
    }
    sqlite3_close(db);
    return nullptr;
}

}  // namespace

std::unique_ptr<EventStore> EventStore::Open(const fs::path& file) {
    std::unique_ptr<EventStore> store(new EventStore());
    // Events of earlier runs may still be in the file under their ids, so each run needs its own
    // starting state; a repeated sequence would collide with the unique column.
    store->idState_ =
        (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Every file system call takes an error code: this runs on the analytics worker, where a
    // folder that cannot be reached (a name too long, no permission, a symlink loop) must cost
    // the events of this run at most, never the game.
    std::error_code ec;
    std::string why;
    if (!file.empty()) {
        // A failure here is not checked, since the open that follows then fails too and supplies
        // the reason.
        fs::create_directories(file.parent_path(), ec);
        bool damaged = false;
        store->db_ = OpenOurs(file, why, damaged);
        // Only an ordinary file with bad contents is moved; a locked or unreadable one goes
        // straight to the memory fallback.
        if (store->db_ == nullptr && damaged && fs::is_regular_file(file, ec)) {
            store->movedAside_ = MoveAside(file);
            if (!store->movedAside_.empty()) {
                Log::Error(Str("analytics: ", file.string(), " is damaged (", why,
                               "); moved it to ", store->movedAside_.string(),
                               " and started a fresh event store"));
                store->db_ = OpenOurs(file, why, damaged);
            }
        }
    }
    // Also reached with an empty path, which asks for a memory store and so logs nothing.
    if (store->db_ == nullptr) {
        if (!file.empty()) {
            Log::Error(Str("analytics: cannot keep events in ", file.string(), " (", why,
                           "); this run keeps them in memory"));
        }
        sqlite3_open(":memory:", &store->db_);
        sqlite3_exec(store->db_, kSchema, nullptr, nullptr, nullptr);
    }
    return store;
}

EventStore::~EventStore() {
    sqlite3_close(db_);
}

bool EventStore::Exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Stores the whole batch or none of it. New ids are written back into the caller's events, so a
// batch tried again after a failure keeps the same ids.
bool EventStore::Append(std::vector<StoredEvent>& events) {
    if (events.empty()) {
        return true;
    }
    Exec("BEGIN");
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT INTO events(id, name, params, time) VALUES(?,?,?,?)",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (StoredEvent& e : events) {
        if (!ok) {
            break;
        }
        if (e.id.empty()) {
            e.id = Hex(SplitMix(idState_), SplitMix(idState_));
        }
        sqlite3_bind_text(st, 1, e.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, e.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, e.params.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, e.time);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (!ok) {
        // Logged before the rollback, whose own result would replace the message.
        Log::Error(Str("analytics: events not stored: ", sqlite3_errmsg(db_)));
        Exec("ROLLBACK");
        return false;
    }
    return Exec("COMMIT");
}

// Keeps the newest cap events and returns how many went: with 1050 stored and a cap of 1000, the
// 50 lowest seqs are deleted.
std::int64_t EventStore::TrimTo(std::int64_t cap) {
    const std::int64_t over = Count() - cap;
    if (over <= 0) {
        return 0;
    }
    Exec("BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq "
                       "LIMIT ?)",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, over);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // Inside the same transaction as the delete, so a crash cannot keep one without the other.
    AddDropped(over);
    Exec("COMMIT");
    return over;
}

// With four events of 100 each and a cap of 250, the totals from the newest are 100, 200, 300 and
// 400. The third is the first past the cap, so it and the fourth go. A newest event larger than
// the cap goes as well, leaving the store empty.
std::int64_t EventStore::TrimToBytes(std::int64_t capBytes) {
    // Newest first, what each event takes (its text and a row's worth of numbers); every event
    // past the cap, counted from the newest, goes.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT seq FROM (SELECT seq, SUM(length(id) + length(name) + "
                       "length(params) + 24) OVER (ORDER BY seq DESC) AS total FROM events) "
                       "WHERE total > ?1 ORDER BY seq DESC LIMIT 1",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, capBytes);
    const bool over = sqlite3_step(st) == SQLITE_ROW;
    const std::int64_t last = over ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (!over) {
        return 0;
    }
    Exec("BEGIN");
    sqlite3_prepare_v2(db_, "DELETE FROM events WHERE seq <= ?1", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, last);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // Read before AddDropped, whose own insert would change this number.
    const std::int64_t gone = sqlite3_changes(db_);
    AddDropped(gone);
    Exec("COMMIT");
    return gone;
}

// The first drop creates the row and later ones add to it: 50, then 20, leaves 70. It opens no
// transaction, so that the trims can call it within theirs.
void EventStore::AddDropped(std::int64_t n) {
    if (n <= 0) {
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO meta(key, value) VALUES('dropped', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET value = value + ?1",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, n);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// The events stay stored, so calling again without a Remove returns the same ones. SQLite treats a
// negative count as no limit.
std::vector<StoredEvent> EventStore::Oldest(int count) const {
    std::vector<StoredEvent> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT seq, id, name, params, time FROM events ORDER BY seq LIMIT ?",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, count);
    while (sqlite3_step(st) == SQLITE_ROW) {
        StoredEvent e;
        e.seq = sqlite3_column_int64(st, 0);
        // The text belongs to the statement and lasts only until the next step, so it is copied;
        // the schema's NOT NULL rules out null pointers here.
        e.id = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        e.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        e.params = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        e.time = sqlite3_column_double(st, 4);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    return out;
}

bool EventStore::Remove(const std::vector<std::int64_t>& seqs) {
    // What the collector acknowledged must stay gone even if the machine stops right after:
    // this commit is synced to the disk, not only handed to the system like an append.
    Exec("PRAGMA synchronous=FULL");
    Exec("BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "DELETE FROM events WHERE seq = ?", -1, &st, nullptr);
    // A seq that is already gone matches no row and is no error, so the same list can be removed
    // twice.
    for (std::int64_t seq : seqs) {
        sqlite3_bind_int64(st, 1, seq);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Held in a variable so that the cheaper setting comes back whether or not the commit worked.
    const bool kept = Exec("COMMIT");
    Exec("PRAGMA synchronous=NORMAL");
    return kept;
}

// A failed read counts as 0, which makes TrimTo leave the events alone.
std::int64_t EventStore::Count() const {
    sqlite3_stmt* st = nullptr;
    std::int64_t n = 0;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return n;
}

// The row exists only after a first drop, so without one the answer is 0. In a file store the
// total carries over from run to run.
std::int64_t EventStore::Dropped() const {
    sqlite3_stmt* st = nullptr;
    std::int64_t n = 0;
    sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = 'dropped'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return n;
}

// Largest count first; equal counts are ordered by name, so the list does not shuffle between
// calls.
std::vector<std::pair<std::string, std::int64_t>> EventStore::CountsByName() const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT name, count(*) FROM events GROUP BY name ORDER BY count(*) DESC, "
                       "name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace platform
