#pragma once
// Helpers shared by the store suites (and the game's, which test what a failing save does): raw
// file bytes, a plain SQLite connection for making files the store did not write, and a store
// that refuses the writes of one key.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace store_test {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A connection of its own to a file, closed with the object.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The store's worker writes briefly when a store opens (it starts the log): waited for,
        // as any program would.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    int Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
};

// Every key of a store file with its kind and value ("integer:3"), read past any shim on the
// plain unix file system: what the file holds, whoever wrote it.
inline std::map<std::string, std::string> DumpValues(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, typeof(value) || ':' || quote(value) FROM kv", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return out;
}

// From now on every write of key to the store file fails, as on a full disk: triggers abort the
// statement. Other keys are written as before. False when the triggers could not be made.
inline bool RefuseWritesOf(const std::filesystem::path& file, const std::string& key) {
    RawDb db(file);
    const std::string when = " ON kv WHEN NEW.key = '" + key + "' BEGIN SELECT RAISE(ABORT, '" +
                             key + " refused'); END;";
    const std::string name = "refuse_" + std::to_string(std::hash<std::string>{}(key));
    return db.Exec("CREATE TRIGGER " + name + "_insert BEFORE INSERT" + when + "CREATE TRIGGER " +
                   name + "_update BEFORE UPDATE" + when) == SQLITE_OK;
}

}  // namespace store_test
