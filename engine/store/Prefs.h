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
    // A value that must lie in lo..hi: one outside, or a value of another kind under the key (a
    // damaged or edited save), reads as def with one warning per key and value in a run, and def
    // is written back so the save is mended. Absent keys read def silently.
    static std::int32_t GetIntInRange(std::string_view key, std::int32_t def, std::int32_t lo,
                                      std::int32_t hi);
    // The same for floats; NaN and infinities are always outside.
    static float GetFloatInRange(std::string_view key, float def, float lo, float hi);
    // A string, warned about and mended when the key holds another kind.
    static std::string GetStringChecked(std::string_view key, std::string_view def);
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
