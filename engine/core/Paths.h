#pragma once
// Where the game reads its content (data/) and where it keeps the player's files.

#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // SetContentDir's folder, else PD_CONTENT_DIR, else share/pitch-duel beside the folder
    // the executable lies in (<prefix>/bin/pitch-duel reads <prefix>/share/pitch-duel), so an
    // installed, a moved and a build-tree copy each find their own content.
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);
    static std::filesystem::path Content(const std::string& relative) {
        return ContentDir() / relative;
    }
    // The content an executable at exe would read without an override.
    static std::filesystem::path ContentBeside(const std::filesystem::path& exe);
    // How the executable was started (argv[0]): the way to find it where /proc is not mounted.
    static void SetInvokedAs(std::string argv0);
    // The running executable's own file; empty when it cannot be told.
    static std::filesystem::path Executable();

    // $XDG_DATA_HOME/pitch-duel, else ~/.local/share/pitch-duel, unless SetDataDir was called.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
};

}  // namespace engine
