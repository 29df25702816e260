#pragma once
// Shared helpers for the suites: a fresh engine per test, a scratch folder and a PNG decoder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// A PNG decoded by the stb package's decoder, in the file's own channel count, rows top to
// bottom; no pixels, and the reason in error, when it cannot be read.
struct Png {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
};
Png DecodePng(const std::vector<std::uint8_t>& bytes);
Png LoadPng(const std::filesystem::path& file);

// A listener on a static event for the length of a scope: a lambda that captures a test's
// locals must not outlive the test (a later raise would write into a dead stack frame).
template <class EventType>
class ScopedListener {
public:
    template <class F>
    ScopedListener(EventType& event, F&& handler)
        : event_(event), token_(event.Add(std::forward<F>(handler))) {}
    ~ScopedListener() { event_.Remove(token_); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    EventType& event_;
    std::uint64_t token_;
};

}  // namespace testing_support
