#pragma once
// A shim over the default SQLite file system that fails on demand: the n-th read, write, sync or
// lock returns an I/O error, or at the n-th write or sync the "machine stops" — nothing written
// afterwards reaches the disk, and with power loss the writes not yet synced are undone too.
// Installed as the default while the object lives, so the store under test goes through it.

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace store_test {

// ReadOnly opens every database file as a read-only mount would (even for root).
enum class Fault { None, Read, Write, Sync, Lock, Crash, PowerLoss, ReadOnly };

class FaultVfs {
public:
    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "pd-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::Open;
        vfs_.xDelete = &FaultVfs::Delete;
        Self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Arms fault at the n-th operation of its kind from now on (1 = the next one); a lasting
    // fault fails that one and every later one of its kind (a disk that has gone bad).
    void Arm(Fault fault, int n, bool lasting = false) {
        lasting_ = lasting;
        fault_ = fault;
        target_ = n;
        count_ = 0;
        fired_ = false;
        stopped_ = false;
    }
    void Disarm() { fault_ = Fault::None; }
    bool fired() const { return fired_; }
    int counted() const { return count_; }

    // After a power loss: undoes, newest first, every write no sync made durable.
    void LoseUnsyncedWrites() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            std::FILE* f = std::fopen(it->path.c_str(), "r+b");
            if (f == nullptr) {
                continue;
            }
            std::fseek(f, static_cast<long>(it->offset), SEEK_SET);
            std::fwrite(it->before.data(), 1, it->before.size(), f);
            std::fclose(f);
            if (truncate(it->path.c_str(), it->sizeBefore) != 0) {
                // A file that cannot be cut back keeps its tail; recovery must cope with that too.
            }
        }
        undo_.clear();
    }

private:
    struct Undo {
        std::string path;
        std::int64_t offset;
        std::string before;
        std::int64_t sizeBefore;
    };
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FaultVfs* vfs;
        std::string path;
    };

    // The store syncs on a worker of its own while the game writes: one file operation at a
    // time, so the counts and the undo list stay whole.
    struct Guard {
        explicit Guard(sqlite3_file* file) : lock(Of(file)->vfs->mutex_) {}
        std::lock_guard<std::mutex> lock;
    };

    static FaultVfs*& Self() {
        static FaultVfs* self = nullptr;
        return self;
    }

    // True when this operation of kind `kind` is to fail (or, for crash kinds, when the machine
    // has stopped and the operation must be dropped).
    bool Hit(Fault kind) {
        if (fault_ == Fault::None) {
            return false;
        }
        const bool crashKind = fault_ == Fault::Crash || fault_ == Fault::PowerLoss;
        if (crashKind) {
            if (kind != Fault::Write && kind != Fault::Sync) {
                return false;
            }
            if (!stopped_ && ++count_ == target_) {
                stopped_ = fired_ = true;
            }
            return stopped_;
        }
        if (kind != fault_) {
            return false;
        }
        if (++count_ == target_ || (lasting_ && count_ > target_)) {
            fired_ = true;
            return true;
        }
        return false;
    }
    bool Stopped() const { return stopped_; }

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

    static std::int64_t SizeOf(sqlite3_file* real) {
        sqlite3_int64 size = 0;
        real->pMethods->xFileSize(real, &size);
        return size;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        File* f = Of(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->vfs = self;
        new (&f->path) std::string(name != nullptr ? name : "");
        if (self->fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || f->real->pMethods == nullptr) {
            f->path.~basic_string();
            file->pMethods = nullptr;
            return rc;
        }
        file->pMethods = &Methods();
        return rc;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        if (self->Stopped()) {
            return SQLITE_OK;  // the machine is off: the file stays
        }
        return self->real_->xDelete(self->real_, name, syncDir);
    }

    static int Close(sqlite3_file* file) {
        File* f = Of(file);
        int rc = f->real->pMethods->xClose(f->real);
        f->path.~basic_string();
        return rc;
    }
    static int Read(sqlite3_file* file, void* buf, int n, sqlite3_int64 off) {
        Guard guard(file);
        File* f = Of(file);
        if (f->vfs->Hit(Fault::Read)) {
            return SQLITE_IOERR_READ;
        }
        return f->real->pMethods->xRead(f->real, buf, n, off);
    }
    static int Write(sqlite3_file* file, const void* buf, int n, sqlite3_int64 off) {
        Guard guard(file);
        File* f = Of(file);
        if (f->vfs->Hit(Fault::Write)) {
            return f->vfs->fault_ == Fault::Write ? SQLITE_IOERR_WRITE : SQLITE_OK;
        }
        if (f->vfs->fault_ == Fault::PowerLoss) {
            Undo undo{f->path, off, std::string(static_cast<std::size_t>(n), '\0'),
                      SizeOf(f->real)};
            const std::int64_t have = std::max<std::int64_t>(0, undo.sizeBefore - off);
            const int keep = static_cast<int>(std::min<std::int64_t>(n, have));
            if (keep > 0) {
                f->real->pMethods->xRead(f->real, undo.before.data(), keep, off);
            }
            undo.before.resize(static_cast<std::size_t>(keep));
            f->vfs->undo_.push_back(std::move(undo));
        }
        return f->real->pMethods->xWrite(f->real, buf, n, off);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        Guard guard(file);
        File* f = Of(file);
        if (f->vfs->Stopped()) {
            return SQLITE_OK;
        }
        if (f->vfs->fault_ == Fault::PowerLoss) {
            const std::int64_t was = SizeOf(f->real);
            if (was > size) {
                Undo undo{f->path, size, std::string(static_cast<std::size_t>(was - size), '\0'),
                          was};
                f->real->pMethods->xRead(f->real, undo.before.data(), static_cast<int>(was - size),
                                         size);
                f->vfs->undo_.push_back(std::move(undo));
            }
        }
        return f->real->pMethods->xTruncate(f->real, size);
    }
    static int Sync(sqlite3_file* file, int flags) {
        Guard guard(file);
        File* f = Of(file);
        if (f->vfs->Hit(Fault::Sync)) {
            return f->vfs->fault_ == Fault::Sync ? SQLITE_IOERR_FSYNC : SQLITE_OK;
        }
        int rc = f->real->pMethods->xSync(f->real, flags);
        if (rc == SQLITE_OK) {
            // What this file had written is durable now.
            auto& undo = f->vfs->undo_;
            std::erase_if(undo, [&](const Undo& u) { return u.path == f->path; });
        }
        return rc;
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) {
        Guard guard(file);
        File* f = Of(file);
        if (f->vfs->Hit(Fault::Lock)) {
            return SQLITE_IOERR_LOCK;
        }
        return f->real->pMethods->xLock(f->real, level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xUnlock(Real(file), level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) {
        return Real(file)->pMethods->xSectorSize(Real(file));
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        Guard guard(file);
        File* f = Of(file);
        // Only taking a lock can fail; giving one up always works.
        if ((flags & SQLITE_SHM_LOCK) != 0 && f->vfs->Hit(Fault::Lock)) {
            return SQLITE_IOERR_SHMLOCK;
        }
        return f->real->pMethods->xShmLock(f->real, offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;  // no memory mapping: every page goes through Read
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            Close,
            Read,
            Write,
            Truncate,
            Sync,
            FileSize,
            Lock,
            Unlock,
            CheckReservedLock,
            FileControl,
            SectorSize,
            DeviceCharacteristics,
            ShmMap,
            ShmLock,
            ShmBarrier,
            ShmUnmap,
            Fetch,
            Unfetch,
        };
        return methods;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int target_ = 0;
    int count_ = 0;
    bool fired_ = false;
    bool stopped_ = false;
    bool lasting_ = false;
    std::vector<Undo> undo_;
    std::mutex mutex_;
};

}  // namespace store_test
