#pragma once
// Claims a data folder for one running game. Two games on one save would each show the other's
// writes only on the next read and undo each other's menus; the second one is refused instead.
// The claim is an advisory lock on "<folder>/save.lock", released when the object goes or the
// process ends (also when it is killed), so a crash never leaves the folder claimed.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    // The claim, or nullptr with the reason in why (another game holds it, or the lock file
    // cannot be made: then the caller may go on, the save store reports its own trouble).
    static std::unique_ptr<FolderLock> Claim(const std::filesystem::path& folder, std::string& why,
                                             bool& heldByAnother);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr const char* kFileName = "save.lock";

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
