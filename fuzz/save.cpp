// A save file of any bytes: it opens (used, moved aside or kept in memory), every saved value
// reads within its range, and a game event writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    // In memory-backed storage where there is one: every run syncs, and a disk makes that slow.
    static const std::filesystem::path dir =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("pd-fuzz-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "save.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        const int level = GameConstants::GetLevel();
        const int kinds = GameConstants::GetMaxPowerCollection();
        const float speed = GameConstants::GetAgentSpeed();
        const int stadium = GameConstants::GetSelectedStadium();
        const int round = GameConstants::GetKORound();
        if (level < 0 || kinds < 0 || kinds > 9 || !(speed >= 0 && speed <= 20) || stadium < -1 ||
            stadium > 2 || round < 1 || round > 5) {
            __builtin_trap();
        }
        GameConstants::GetPlayerProfileName();
        GameConstants::GetCoins();
        GameConstants::WriteTogether([] {
            GameConstants::AddLevel(1);
            GameConstants::AddCoinsInTotal(100);
        });
        engine::Prefs::Use(nullptr);
    }
    return 0;
}
