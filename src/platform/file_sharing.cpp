// Share modes of open files as open-file-description byte-range locks on the file itself: a
// handle holds a shared lock on one byte per use it has (read, write, delete) and on one byte per
// use it refuses to share. Opening for a use conflicts with any lock on that use's "refused" byte;
// refusing a use conflicts with any lock on its "used" byte. The locks live in a range far beyond
// any data, vanish with the handle's descriptor (also when a process dies), and are seen across
// processes; checks and records are serialised by a flock on <root>/locks/files.lock.
#include "file_sharing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "byte_locks.h"
#include "machine_state.h"

namespace tavl::platform {
namespace {

constexpr off_t kLockBase = 0x7FFF'FFFF'0000'0000;
constexpr off_t kMappedByte = kLockBase + 16;

struct UseBytes {
    DWORD use;
    off_t usedByte;
    off_t refusedByte;
};

constexpr UseBytes kUseBytes[] = {
    {kUseRead, kLockBase + 0, kLockBase + 8},
    {kUseWrite, kLockBase + 1, kLockBase + 9},
    {kUseDelete, kLockBase + 2, kLockBase + 10},
};

bool LockShared(int fd, off_t byte) { return LockByte(fd, F_RDLCK, byte, false); }

}  // namespace

// Without a lock file the checks still run, unserialised.
ShareGuard::ShareGuard() : lock_(RootFolder() + "/locks/files.lock") {}

bool ShareGuard::Conflicts(int fd, DWORD uses, DWORD share) const {
    if ((uses & kShareAll) == 0) return false;
    for (const UseBytes& bytes : kUseBytes) {
        if ((uses & bytes.use) && IsByteLockedElsewhere(fd, bytes.refusedByte)) return true;
        if (!(share & bytes.use) && IsByteLockedElsewhere(fd, bytes.usedByte)) return true;
    }
    return false;
}

bool ShareGuard::Record(int fd, DWORD uses, DWORD share) const {
    if ((uses & kShareAll) == 0) return true;
    for (const UseBytes& bytes : kUseBytes) {
        if ((uses & bytes.use) && !LockShared(fd, bytes.usedByte)) return false;
        if (!(share & bytes.use) && !LockShared(fd, bytes.refusedByte)) return false;
    }
    return true;
}

bool RecordMapping(int fd) { return LockShared(fd, kMappedByte); }

bool IsMappedElsewhere(int fd) { return IsByteLockedElsewhere(fd, kMappedByte); }

}  // namespace tavl::platform
