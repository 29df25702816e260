#include "engine/core/Paths.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path gContentDir;
std::filesystem::path gDataDir;

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? std::filesystem::path(value)
                                                : std::filesystem::path();
}

}  // namespace

std::filesystem::path Paths::ContentDir() {
    if (!gContentDir.empty()) {
        return gContentDir;
    }
    if (auto env = FromEnv("PD_CONTENT_DIR"); !env.empty()) {
        return env;
    }
    return PD_DEFAULT_CONTENT_DIR;
}

void Paths::SetContentDir(std::filesystem::path dir) {
    gContentDir = std::move(dir);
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
