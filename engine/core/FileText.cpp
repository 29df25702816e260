#include "engine/core/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Refusal(const struct stat& st, std::size_t maxBytes) {
    if (S_ISDIR(st.st_mode)) {
        return "is a folder, not a data file";
    }
    if (!S_ISREG(st.st_mode)) {
        return "is not a regular file";
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        return "is longer than " + std::to_string(maxBytes) + " bytes";
    }
    return {};
}

std::string CannotRead(int error) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

}  // namespace

bool ReadFileText(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                  std::string& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        error = CannotRead(errno);
        return false;
    }
    if (error = Refusal(st, maxBytes); !error.empty()) {
        return false;
    }
    // Without blocking: a pipe put in the file's place after the look above opens at once, and
    // the look at the open descriptor refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = CannotRead(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !(error = Refusal(st, maxBytes)).empty()) {
        if (error.empty()) {
            error = CannotRead(errno);
        }
        ::close(fd);
        return false;
    }
    // Read to the bound and one byte past it: a file that grows while it is read (or a kernel
    // table whose size says nothing) is cut off there, not followed.
    // The buffer starts at the size the file tells (kernel tables tell 0) and grows as needed.
    const std::size_t limit = maxBytes + 1;
    std::string bytes;
    bytes.resize(
        std::min(limit, std::max<std::size_t>(4096, static_cast<std::size_t>(st.st_size) + 1)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() == limit) {
                break;
            }
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = CannotRead(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) {
        error = "is longer than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    bytes.resize(used);
    text = std::move(bytes);
    error.clear();
    return true;
}

}  // namespace engine
