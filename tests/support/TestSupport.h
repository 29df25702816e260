#pragma once
// Shared helpers for the suites: a fresh engine per test and a scratch folder.

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace testing_support {

// A folder under the system temp dir, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
