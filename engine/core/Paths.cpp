/*
 * Works out the content folder, the data folder and the executable's own path. The two folder
 * lookups try an explicit setting first, then environment variables, then a computed default. The
 * settings live in file-level variables, and nothing found is cached, so a later setter call or a
 * changed environment shows in the next lookup.
 */
#include "engine/core/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path gContentDir;
std::filesystem::path gDataDir;
std::string gInvokedAs;

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so callers need only test for an empty
    // path.
    return (value != nullptr && *value != '\0') ? std::filesystem::path(value)
                                                : std::filesystem::path();
}

// argv[0] as the shell found it: a path when it holds a slash, else a name looked up in PATH.
std::filesystem::path FromInvocation(const std::string& argv0) {
    std::error_code ec;
    if (argv0.empty()) {
        return {};
    }
    if (argv0.find('/') != std::string::npos) {
        return std::filesystem::weakly_canonical(argv0, ec);
    }
    const std::string path = FromEnv("PATH").string();
    for (std::size_t start = 0; start <= path.size();) {
        // The min turns "not found" into the end of the string. For "/a:/b" the entries end at 2
        // and 5; start then becomes 6, past the size of 5, and the loop ends.
        const std::size_t colon = std::min(path.find(':', start), path.size());
        const std::filesystem::path candidate =
            std::filesystem::path(path.substr(start, colon - start)) / argv0;
        // The colon > start test skips empty entries, which would otherwise make the candidate a
        // bare name in the working directory.
        if (colon > start && std::filesystem::is_regular_file(candidate, ec)) {
            return std::filesystem::weakly_canonical(candidate, ec);
        }
        start = colon + 1;
    }
    return {};
}

}  // namespace

std::filesystem::path Paths::ContentDir() {
    if (!gContentDir.empty()) {
        return gContentDir;
    }
    if (auto env = FromEnv("PD_CONTENT_DIR"); !env.empty()) {
        return env;
    }
    return ContentBeside(Executable());
}

void Paths::SetContentDir(std::filesystem::path dir) {
    gContentDir = std::move(dir);
}

std::filesystem::path Paths::ContentBeside(const std::filesystem::path& exe) {
    // Drops the last two path components whatever the folder is called: /opt/x/bin/game gives
    // /opt/x/share/pitch-duel.
    return exe.parent_path().parent_path() / "share" / "pitch-duel";
}

void Paths::SetInvokedAs(std::string argv0) {
    gInvokedAs = std::move(argv0);
}

std::filesystem::path Paths::Executable() {
    std::error_code ec;
    // The kernel's link follows the file wherever it was started from, symlinks resolved.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) {
        return self;
    }
    return FromInvocation(gInvokedAs);
}

std::filesystem::path Paths::DataDir() {
    if (!gDataDir.empty()) {
        return gDataDir;
    }
    if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / "pitch-duel";
    }
    if (auto home = FromEnv("HOME"); !home.empty()) {
        return home / ".local" / "share" / "pitch-duel";
    }
    return std::filesystem::current_path() / "pitch-duel-data";
}

void Paths::SetDataDir(std::filesystem::path dir) {
    gDataDir = std::move(dir);
}

}  // namespace engine
