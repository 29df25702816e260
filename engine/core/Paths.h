#pragma once
// Where the game reads its content (data/) and where it keeps the player's files.

#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // data/ of the build tree unless PD_CONTENT_DIR or SetContentDir says otherwise.
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);
    static std::filesystem::path Content(const std::string& relative) {
        return ContentDir() / relative;
    }

    // $XDG_DATA_HOME/pitch-duel, else ~/.local/share/pitch-duel, unless SetDataDir was called.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
};

}  // namespace engine
