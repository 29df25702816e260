/*
 * Routes static calls to one process-wide store, reached through an atomic pointer, with a shared
 * in-memory store standing in while nothing is attached. Plain reads and writes go straight to
 * whichever store is current. The checked reads first ask what kind of value is stored, then test
 * the value itself, and hand anything unusable to one repair step that warns and writes the
 * default back. That step remembers its findings for the life of the process.
 */
#include "engine/store/Prefs.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Atomic for the pointer alone: whoever attaches a store must keep it alive while references from
// Store() are in use.
std::atomic<KeyValueStore*> gAttached{nullptr};

// call_once makes concurrent first callers wait for the same store. Values written here are not
// carried over when a store is attached later.
KeyValueStore& Fallback() {
    static std::once_flag once;
    static std::unique_ptr<KeyValueStore> store;
    std::call_once(once, [] { store = KeyValueStore::OpenInMemory(); });
    return *store;
}

}  // namespace

void Prefs::Use(KeyValueStore* store) {
    gAttached = store;
}

// Clears the pointer only if it still names this store: when B was attached after A, destroying A
// leaves B in place.
void Prefs::Forget(const KeyValueStore* store) {
    KeyValueStore* expected = const_cast<KeyValueStore*>(store);
    gAttached.compare_exchange_strong(expected, nullptr);
}

KeyValueStore& Prefs::Store() {
    // Read once, so the null test and the dereference see the same pointer even if Use runs in
    // between.
    KeyValueStore* attached = gAttached;
    return attached != nullptr ? *attached : Fallback();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t def) {
    return Store().GetInt(key, def);
}

namespace {

// One warning per key and stored value in a run: a damaged save read every frame must not flood
// the terminal.
bool FirstTime(std::string_view key, std::string_view what) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> warned;
    std::lock_guard lock(mutex);
    return warned.emplace(std::string(key), std::string(what)).second;
}

const char* KindName(KeyValueStore::Kind kind) {
    switch (kind) {
        case KeyValueStore::Kind::Int:
            return "a whole number";
        case KeyValueStore::Kind::Float:
            return "a decimal number";
        case KeyValueStore::Kind::String:
            return "text";
        default:
            return "an unknown kind of value";
    }
}

// Warns (once) about what was found under key and writes def in its place.
template <class Mend>
void Repair(std::string_view key, const std::string& found, const std::string& usingText,
            Mend mend) {
    // Guards the write as well as the warning: a repeated finding skips mend, while the caller
    // still returns its default.
    if (!FirstTime(key, found)) {
        return;
    }
    Log::Warning(
        Str("saved value ", key, " ", found, "; using ", usingText, " and mending the save"));
    mend();
}

// The text names kinds, not contents, so two different strings under an integer key count as one
// finding.
std::string WrongKind(KeyValueStore::Kind found, KeyValueStore::Kind kept) {
    return Str("holds ", KindName(found), " where ", KindName(kept), " is kept");
}

}  // namespace

std::int32_t Prefs::GetIntInRange(std::string_view key, std::int32_t def, std::int32_t lo,
                                  std::int32_t hi) {
    // One reference serves the whole check, so kind, value and mend concern the same store. def is
    // not tested against lo..hi, so callers must pass one inside.
    KeyValueStore& store = Store();
    const KeyValueStore::Kind kind = store.KindOf(key);
    if (kind == KeyValueStore::Kind::Absent) {
        return def;
    }
    auto mend = [&] { store.SetInt(key, def); };
    if (kind != KeyValueStore::Kind::Int) {
        Repair(key, WrongKind(kind, KeyValueStore::Kind::Int), std::to_string(def), mend);
        return def;
    }
    // Getting def back is ambiguous, so a second read uses a different default. With def 5, a
    // stored 5 reads 5 both times, but a too-wide integer reads 5 and then 4.
    const std::int32_t value = store.GetInt(key, def);
    // An integer too wide for 32 bits reads as whichever default is asked for.
    const bool fits = value != def || store.GetInt(key, def ^ 1) == def;
    if (fits && value >= lo && value <= hi) {
        return value;
    }
    const std::string found =
        fits ? Str("= ", value, " is outside ", lo, "..", hi) : std::string("does not fit 32 bits");
    Repair(key, found, std::to_string(def), mend);
    return def;
}

float Prefs::GetFloatInRange(std::string_view key, float def, float lo, float hi) {
    KeyValueStore& store = Store();
    const KeyValueStore::Kind kind = store.KindOf(key);
    if (kind == KeyValueStore::Kind::Absent) {
        return def;
    }
    auto mend = [&] { store.SetFloat(key, def); };
    if (kind != KeyValueStore::Kind::Float) {
        Repair(key, WrongKind(kind, KeyValueStore::Kind::Float), Str(def), mend);
        return def;
    }
    const float value = store.GetFloat(key, def);
    // NaN already fails the comparisons; isfinite matters for infinities when a bound is itself
    // infinite.
    if (std::isfinite(value) && value >= lo && value <= hi) {
        return value;
    }
    Repair(key, Str("= ", value, " is outside ", lo, "..", hi), Str(def), mend);
    return def;
}

std::string Prefs::GetStringChecked(std::string_view key, std::string_view def) {
    KeyValueStore& store = Store();
    const KeyValueStore::Kind kind = store.KindOf(key);
    if (kind == KeyValueStore::Kind::Absent || kind == KeyValueStore::Kind::String) {
        return store.GetString(key, def);
    }
    Repair(key, WrongKind(kind, KeyValueStore::Kind::String), Str("\"", def, "\""),
           [&] { store.SetString(key, def); });
    return std::string(def);
}

float Prefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
bool Prefs::SetInt(std::string_view key, std::int32_t value) {
    return Store().SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Store().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Store().DeleteAll();
}
// True means the sync was requested, not that it has finished.
bool Prefs::Save() {
    // The game's thread never waits for the disk: the store's worker syncs.
    return Store().RequestFlush();
}

}  // namespace engine
