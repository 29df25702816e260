#pragma once
// The process-wide store that game code reads and writes saved values through. The application
// attaches the store it opened; until then (and in tests that attach nothing) a lazily created
// in-memory store answers, so game code never has to check for one.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class Prefs {
public:
    // Not owned; nullptr detaches. A store that is destroyed detaches itself.
    static void Use(KeyValueStore* store);
    static KeyValueStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    // A value that must lie in lo..hi: one outside (a damaged or edited save) reads as def,
    // with one warning per key and value in a run; the stored value is left as it is.
    static std::int32_t GetIntInRange(std::string_view key, std::int32_t def, std::int32_t lo,
                                      std::int32_t hi);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool SetInt(std::string_view key, std::int32_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Makes every write so far durable against power loss (KeyValueStore::Flush).
    static bool Save();

private:
    friend class KeyValueStore;
    // Called by a store's destructor so Prefs never points at a destroyed store.
    static void Forget(const KeyValueStore* store);
};

}  // namespace engine
