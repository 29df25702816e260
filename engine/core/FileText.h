#pragma once
// Reading a whole file the game was given (content, a device profile, a kernel table): only a
// regular file, and only up to a bound, so that a name pointing at a device (/dev/zero), a pipe
// nobody writes to or a file of gigabytes costs an error line, never the memory or a hang.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Far above any data file the game ships (the largest screen layout is some 50 KB).
inline constexpr std::size_t kDataFileMaxBytes = std::size_t{1} << 20;

// The file's bytes in text; false with what went wrong in error, without the file's name:
// "cannot be read (No such file or directory)", "is a folder, not a data file",
// "is not a regular file", "is longer than 1048576 bytes".
bool ReadFileText(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                  std::string& error);

}  // namespace engine
