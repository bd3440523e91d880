// Share modes of open files as open-file-description byte-range locks on the file itself: a
// handle holds a shared lock on one byte per use it has (read, write, delete) and on one byte per
// use it refuses to share. Opening for a use conflicts with any lock on that use's "refused" byte;
// refusing a use conflicts with any lock on its "used" byte. The locks live in a range far beyond
// any data, vanish with the handle's descriptor (also when a process dies), and are seen across
// processes.
//
// A claim records its locks first and then looks for conflicting ones, so of two conflicting claims
// made at once at least one sees the other. A claim that sees a conflict takes its locks back and
// decides again one at a time with the other deciding claims (a flock on <root>/locks/files.lock,
// which each process keeps open): it looks without recording, and records and looks again when it
// saw nothing. The conflict it then sees is a handle that is open, or a claim still between its
// record and its look, which either succeeds (it saw nothing, so it came first) or soon takes its
// locks back; the deciding claim looks a few more times before it gives up, so that a claim that is
// about to fail for another reason does not make it fail too.
#include "files/file_sharing.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "machine/byte_locks.h"
#include "machine/drive_folders.h"
#include "files/file_errors.h"
#include "machine/machine_state.h"

namespace tavl::platform {
namespace {

constexpr off_t kLockBase = 0x7FFF'FFFF'0000'0000;
constexpr off_t kMappedByte = kLockBase + 16;

// How often a deciding claim looks again at a conflict before it gives up, and the pause before
// each look (growing): long enough for a claim between its record and its look to finish.
constexpr int kDecidingLooks = 4;
constexpr std::chrono::microseconds kFirstPause{200};

// The bytes of the uses as slots from kLockBase. They are ordered so that the bytes one handle
// locks, and the bytes it checks, mostly form one run each (read sharing read: slots 3-5 locked,
// 0-2 checked; no sharing: 1-5 locked, 0-4 checked), and each run costs one host call.
struct UseSlots {
    DWORD use;
    int usedSlot;
    int refusedSlot;
};

constexpr UseSlots kUseSlots[] = {
    {kUseRead, 3, 2},
    {kUseWrite, 1, 4},
    {kUseDelete, 0, 5},
};
constexpr int kSlotCount = 6;

// The slots a handle with these uses and share mode locks (record) or checks for others' locks.
unsigned RecordSlots(DWORD uses, DWORD share) {
    unsigned slots = 0;
    for (const UseSlots& row : kUseSlots) {
        if (uses & row.use) slots |= 1u << row.usedSlot;
        if (!(share & row.use)) slots |= 1u << row.refusedSlot;
    }
    return slots;
}

unsigned CheckSlots(DWORD uses, DWORD share) {
    unsigned slots = 0;
    for (const UseSlots& row : kUseSlots) {
        if (uses & row.use) slots |= 1u << row.refusedSlot;
        if (!(share & row.use)) slots |= 1u << row.usedSlot;
    }
    return slots;
}

// Calls act(start, count) for each run of consecutive slots; stops at the first act returning false.
template <typename Act>
bool EachRun(unsigned slots, Act act) {
    for (int first = 0; first < kSlotCount;) {
        if (!(slots >> first & 1u)) {
            ++first;
            continue;
        }
        int end = first;
        while (end < kSlotCount && (slots >> end & 1u)) ++end;
        if (!act(kLockBase + first, static_cast<off_t>(end - first))) return false;
        first = end;
    }
    return true;
}

bool LockSlots(int fd, short type, unsigned slots) {
    return EachRun(slots, [fd, type](off_t start, off_t count) { return LockBytes(fd, type, start, count, false); });
}

bool AnySlotLockedElsewhere(int fd, unsigned slots) {
    return !EachRun(slots, [fd](off_t start, off_t count) { return !AreBytesLockedElsewhere(fd, start, count); });
}

// The machine's lock file as this process holds it open: opened again for another drives folder
// (another machine root, or a machine made anew), and never shared with a forked child, whose
// flock on the same open file would not exclude its parent.
struct ShareLockFile {
    std::mutex threads;
    std::shared_ptr<const DrivesFolder> drives;
    UniqueFd fd;
};

ShareLockFile& LockFileState();

void ForgetInChild() {
    ShareLockFile& state = LockFileState();
    new (&state.threads) std::mutex;  // a thread of the parent may have held it; none runs here
    state.fd.Reset();
    state.drives.reset();
}

ShareLockFile& LockFileState() {
    static ShareLockFile* state = [] {
        auto* made = new ShareLockFile;  // outlives every static destructor
        pthread_atfork(nullptr, nullptr, ForgetInChild);
        return made;
    }();
    return *state;
}

// The lock file's descriptor for the current machine (state.threads held); -1 without one.
int OpenLockFile(ShareLockFile& state) {
    std::shared_ptr<const DrivesFolder> drives = CurrentDrives(false);
    if (!drives) return -1;
    if (drives == state.drives && state.fd.Valid()) return state.fd.Get();
    const std::string folder = RootFolder() + "/locks";
    const std::string path = folder + "/files.lock";
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.Valid() && errno == ENOENT) {
        ::mkdir(folder.c_str(), 0755);  // the folder, made on first use
        fd = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    }
    if (!fd.Valid()) return -1;
    state.fd = std::move(fd);
    state.drives = std::move(drives);
    return state.fd.Get();
}

bool Flock(int fd, int operation) {
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Lets one claim of the machine decide at a time (the process's threads, then the processes).
// Without a lock file the claims still decide, one thread of this process at a time.
class DecidingTurn {
public:
    DecidingTurn() : thread_(LockFileState().threads) {
        const int fd = OpenLockFile(LockFileState());
        if (fd >= 0 && Flock(fd, LOCK_EX)) lockFile_ = fd;
    }
    DecidingTurn(const DecidingTurn&) = delete;
    DecidingTurn& operator=(const DecidingTurn&) = delete;
    ~DecidingTurn() {
        if (lockFile_ >= 0) Flock(lockFile_, LOCK_UN);
    }

private:
    std::unique_lock<std::mutex> thread_;
    int lockFile_ = -1;
};

DWORD DecideInTurn(int fd, unsigned record, unsigned check) {
    DecidingTurn turn;
    std::chrono::microseconds pause = kFirstPause;
    for (int look = 0;; ++look) {
        if (!AnySlotLockedElsewhere(fd, check)) {
            if (!LockSlots(fd, F_RDLCK, record)) return WindowsErrorFromErrno(errno);
            if (!AnySlotLockedElsewhere(fd, check)) return 0;
            LockSlots(fd, F_UNLCK, record);
        }
        if (look == kDecidingLooks) return ERROR_SHARING_VIOLATION;
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
}

}  // namespace

DWORD ClaimShareAccess(int fd, DWORD uses, DWORD share) {
    if ((uses & kShareAll) == 0) return 0;
    const unsigned record = RecordSlots(uses, share);
    const unsigned check = CheckSlots(uses, share);
    if (!LockSlots(fd, F_RDLCK, record)) return WindowsErrorFromErrno(errno);
    if (!AnySlotLockedElsewhere(fd, check)) return 0;
    LockSlots(fd, F_UNLCK, record);
    return DecideInTurn(fd, record, check);
}

bool ShareWouldConflict(int fd, DWORD uses, DWORD share) {
    return (uses & kShareAll) != 0 && AnySlotLockedElsewhere(fd, CheckSlots(uses, share));
}

bool RecordMapping(int fd) { return LockByte(fd, F_RDLCK, kMappedByte, false); }

bool IsMappedElsewhere(int fd) { return IsByteLockedElsewhere(fd, kMappedByte); }

}  // namespace tavl::platform
