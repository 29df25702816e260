#pragma once
// The local analytics event store: one SQLite file of its own (analytics.db beside the save), so
// a damaged one never touches the save. Each event keeps the id it was given when first stored,
// so an upload repeated after a lost answer carries the same ids and a collector can drop the
// duplicates. The store holds at most a capped number of events, and at most a capped size of
// them: past either the oldest go, and the number dropped is kept with them.
//
// A file that is not one of our stores is moved aside as "<file>.corrupt-<date>-<time>" and a
// fresh store starts, with one error line. Not thread-safe: one thread owns it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform {

struct StoredEvent {
    std::int64_t seq = 0;  // order of arrival
    std::string id;        // 32 hex digits
    std::string name;
    std::string params;  // JSON array of [name, value] pairs, in the order they were given
    double time = 0;     // seconds since the epoch
};

class EventStore {
public:
    // Never null: a file that cannot be used at all gives a store in memory.
    static std::unique_ptr<EventStore> Open(const std::filesystem::path& file);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // One transaction. Events without an id are given a fresh one.
    bool Append(std::vector<StoredEvent>& events);
    // Drops the oldest beyond cap; adds them to the dropped count. Returns how many went.
    std::int64_t TrimTo(std::int64_t cap);
    // The same, by what the events take: the oldest go until the rest fit in capBytes.
    std::int64_t TrimToBytes(std::int64_t capBytes);
    void AddDropped(std::int64_t n);
    std::vector<StoredEvent> Oldest(int count) const;
    bool Remove(const std::vector<std::int64_t>& seqs);
    std::int64_t Count() const;
    std::int64_t Dropped() const;
    // Events by name, most frequent first.
    std::vector<std::pair<std::string, std::int64_t>> CountsByName() const;

    const std::filesystem::path& movedAside() const { return movedAside_; }
    static constexpr std::int32_t kApplicationId = 0x5044414E;  // "PDAN"

private:
    EventStore() = default;
    bool Exec(const char* sql) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path movedAside_;
    std::uint64_t idState_ = 0;
};

}  // namespace platform
