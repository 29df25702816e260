#include "engine/store/Prefs.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

std::atomic<KeyValueStore*> gAttached{nullptr};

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

void Prefs::Forget(const KeyValueStore* store) {
    KeyValueStore* expected = const_cast<KeyValueStore*>(store);
    gAttached.compare_exchange_strong(expected, nullptr);
}

KeyValueStore& Prefs::Store() {
    KeyValueStore* attached = gAttached;
    return attached != nullptr ? *attached : Fallback();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t def) {
    return Store().GetInt(key, def);
}

std::int32_t Prefs::GetIntInRange(std::string_view key, std::int32_t def, std::int32_t lo,
                                  std::int32_t hi) {
    const std::int32_t value = Store().GetInt(key, def);
    if (value >= lo && value <= hi) {
        return value;
    }
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::int32_t>> warned;
    bool first = false;
    {
        std::lock_guard lock(mutex);
        first = warned.emplace(std::string(key), value).second;
    }
    if (first) {
        Log::Warning(
            Str("saved value ", key, " = ", value, " is outside ", lo, "..", hi, "; using ", def));
    }
    return def;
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
bool Prefs::Save() {
    return Store().Flush();
}

}  // namespace engine
