// Named mutexes shared by the processes of one machine root, with Windows' recursion, ownership and
// abandonment rules, each in an object namespace: a name without "Global\" is one of the caller's
// session (see CallerOfNamedMutexes), as on Windows. Each mutex has its creator's default security,
// against which an open of an existing one is checked (mutex_security.h).
//
// Each name has a lock file under <root>/locks, used only through open-file-description locks
// (which belong to one open file, not to the process, and vanish when the file is closed, also when
// the process dies):
//   byte 0  write-locked by the process whose thread owns the mutex;
//   byte 1  read-locked by every process holding a handle, so "does it exist" can be answered;
//   byte 2  write-locked while a process creates, opens or removes the file, so that answer is exact;
//   16-39   the owner record {pid, thread, count}, zeroed on release. A process that takes byte 0
//           and finds a record left behind knows the owner died holding it: the wait is abandoned;
//   from 64 the mutex's security and whether the machine's spooler keeps it, written by its creator.
// The process that closes a mutex's last handle anywhere removes its lock file, under byte 2; an
// opener holding byte 2 makes sure the file it opened is still the one of the name, else opens
// again. A mutex the spooler's code made is the spooler's: it exists, and its file stays, for as long
// as the machine does, as Windows' spooler, running from the machine's start, holds its handles.
// Inside a process, one shared state per lock file (a name on one machine root) arbitrates between
// threads; a thread that ends while owning abandons the mutex for the next waiter.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "machine/byte_locks.h"
#include "kernel/handle_table.h"
#include "kernel/mutex_security.h"
#include "kernel/spooler_mutexes.h"
#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "processes/process_object.h"
#include "security/security_token.h"
#include "spooler/spooler_start.h"

namespace tavl::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr off_t kOwnerByte = 0;
constexpr off_t kPresenceByte = 1;
constexpr off_t kGateByte = 2;
constexpr off_t kRecordOffset = 16;
constexpr uint32_t kRecordMagic = 0x4D555458;  // "MUTX"
constexpr size_t kMaxEncodedName = 160;
constexpr auto kFirstPoll = std::chrono::milliseconds(1);
constexpr auto kLongestPoll = std::chrono::milliseconds(16);

// The owner record kept in the lock file.
struct OwnerRecord {
    uint32_t magic;
    uint32_t pid;
    uint64_t thread;
    uint32_t count;
    uint32_t reserved;
};
static_assert(sizeof(OwnerRecord) == 24);

void WriteRecord(int fd, const OwnerRecord& record) {
    [[maybe_unused]] ssize_t written = pwrite(fd, &record, sizeof(record), kRecordOffset);
}

// No owner: the record is zeroed, so a lock file left by a process that died without owning the
// mutex holds no owner.
void ClearRecord(int fd) { WriteRecord(fd, OwnerRecord{}); }

// Whether the lock file is of a mutex the machine's spooler keeps.
bool IsKeptBySpooler(int fd) {
    const std::optional<MutexRecord> record = ReadMutexRecord(fd);
    return record && record->keptBySpooler;
}

bool HasLeftoverOwner(int fd) {
    OwnerRecord record{};
    return pread(fd, &record, sizeof(record), kRecordOffset) == static_cast<ssize_t>(sizeof(record)) &&
           record.magic == kRecordMagic && record.pid != 0;
}

uint64_t HostThreadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

// Characters of a name kept in a file name: letters, digits, '-' and '_'; the others escaped.
void AppendEncoded(std::string& encoded, const std::u16string& text) {
    for (char16_t c : text) {
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                     c == u'-' || c == u'_';
        if (plain) {
            encoded.push_back(static_cast<char>(c));
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            encoded += {'%', kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF], kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
        }
    }
}

// Who uses named mutexes for the calling code: the object namespace of its names without
// "Global\" (a part of a lock file's name), the identity an open is checked for and whose default
// security a new mutex gets, and whether it is the machine's spooler.
struct MutexCaller {
    std::string space;
    machine::User identity;
    bool spooler = false;
};

// Windows gives each session a namespace of its own and services the global one (session 0's): code
// the spooler runs (a client's document calls, a job played, the spooler acting as itself) and a
// process of the local system work in the global namespace; every other process in its user's
// session, one session for each user (by name, without regard to case), as each user logged on at
// once has on a terminal server or with fast user switching. The spooler's code uses the spooler's
// own objects, which its process opened as the local system (on Windows one process holds them for
// every client); anyone else opens with the thread's identity.
MutexCaller CallerOfNamedMutexes() {
    const machine::User system = SystemUser();
    auto isSystem = [&](const machine::User& user) {
        return user.administrator && user.name == system.name;
    };
    if (InSpoolerScope()) return {"global", system, true};
    const machine::User effective = EffectiveUser();
    if (isSystem(effective) || isSystem(Answers().user)) return {"global", effective, false};
    std::u16string folded = Answers().user.name;
    for (char16_t& c : folded) c = WideFoldCase(c);
    std::string space = "user-";
    AppendEncoded(space, folded);
    return {space, effective, false};
}

// A file name for a mutex name: the namespace ("Global\" names the global one, "Local\" or no
// prefix the caller's session, prefixes compared with case as Windows does), then the rest of the
// name. Names are case-sensitive, so every character is kept; very long names end in a hash.
std::string EncodeName(const std::u16string& name, const MutexCaller& caller) {
    static constexpr char16_t kGlobal[] = u"Global\\";
    static constexpr char16_t kLocal[] = u"Local\\";
    std::u16string_view rest = name;
    std::string space;
    if (rest.starts_with(kGlobal)) {
        rest.remove_prefix(std::size(kGlobal) - 1);
        space = "global";
    } else {
        if (rest.starts_with(kLocal)) rest.remove_prefix(std::size(kLocal) - 1);
        space = caller.space;
    }
    std::string encoded = "mutex." + space + ".";
    AppendEncoded(encoded, std::u16string(rest));
    if (encoded.size() > kMaxEncodedName) {
        uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over the namespace and the whole name
        for (char c : space) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        for (char16_t c : rest) hash = (hash ^ c) * 0x100000001b3ull;
        encoded.resize(kMaxEncodedName - 17);
        static constexpr char kHex[] = "0123456789abcdef";
        encoded.push_back('~');
        for (int shift = 60; shift >= 0; shift -= 4) encoded.push_back(kHex[(hash >> shift) & 0xF]);
    }
    return encoded;
}

// Whether the open file is the one linked under path now (none is once a last close removed it).
bool IsLinkedAs(int fd, const std::string& path) {
    struct stat open {};
    struct stat linked {};
    return fstat(fd, &open) == 0 && open.st_nlink > 0 && lstat(path.c_str(), &linked) == 0 &&
           open.st_dev == linked.st_dev && open.st_ino == linked.st_ino;
}

// The state of one mutex in this process, shared by all its handles here.
class MutexState {
public:
    MutexState(int fd, std::string path) : fd_(fd), pid_(getpid()), path_(std::move(path)) {}
    // The last handle in this process: when no other process has the mutex open, it ceases to exist
    // and its lock file goes.
    ~MutexState() {
        if (fd_ < 0) return;
        if (pid_ == getpid()) {
            if (LockByte(fd_, F_WRLCK, kGateByte, true) && !IsByteLockedElsewhere(fd_, kPresenceByte) &&
                IsLinkedAs(fd_, path_) && !IsKeptBySpooler(fd_)) {
                unlink(path_.c_str());
            }
            // The locks belong to the open file, which a forked child may keep open: they go now.
            LockBytes(fd_, F_UNLCK, kPresenceByte, 2, false);
        }
        close(fd_);
    }
    MutexState(const MutexState&) = delete;
    MutexState& operator=(const MutexState&) = delete;

    pid_t Pid() const { return pid_; }
    bool KeptBySpooler() const { return fd_ >= 0 && IsKeptBySpooler(fd_); }
    // What an open by the user asking for desired of this named mutex is granted.
    MutexGrant Grant(const machine::User& user, ACCESS_MASK desired) const {
        return GrantMutexAccess(fd_ < 0 ? std::nullopt : ReadMutexRecord(fd_), user, desired);
    }
    DWORD Wait(DWORD milliseconds, const std::shared_ptr<MutexState>& self);
    bool Release(const std::shared_ptr<MutexState>& self);
    // The ending thread's ownership passes to the next waiter as abandoned.
    void Abandon(std::thread::id thread);

private:
    bool TakeAcrossProcesses(bool* abandoned);

    const int fd_;  // -1 for an unnamed mutex
    const pid_t pid_;
    const std::string path_;  // the lock file
    std::mutex lock_;
    std::condition_variable released_;
    std::thread::id owner_;
    DWORD count_ = 0;
    bool abandoned_ = false;
};

// The mutexes a thread owns, abandoned when the thread ends.
struct ThreadOwnership {
    std::vector<std::weak_ptr<MutexState>> owned;
    ~ThreadOwnership() {
        for (auto& weak : owned) {
            if (auto state = weak.lock()) state->Abandon(std::this_thread::get_id());
        }
    }
    void Forget(const std::shared_ptr<MutexState>& state) {
        std::erase_if(owned, [&](const std::weak_ptr<MutexState>& weak) {
            auto held = weak.lock();
            return !held || held == state;
        });
    }
};
thread_local ThreadOwnership threadOwnership;

bool MutexState::TakeAcrossProcesses(bool* abandoned) {
    if (fd_ < 0) return true;
    if (!LockByte(fd_, F_WRLCK, kOwnerByte, false)) return false;
    *abandoned = *abandoned || HasLeftoverOwner(fd_);
    return true;
}

DWORD MutexState::Wait(DWORD milliseconds, const std::shared_ptr<MutexState>& self) {
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(lock_);
    if (owner_ == me) {
        ++count_;
        if (fd_ >= 0) WriteRecord(fd_, {kRecordMagic, static_cast<uint32_t>(pid_), HostThreadId(), count_, 0});
        return WAIT_OBJECT_0;
    }
    std::optional<SteadyClock::time_point> deadline;
    if (milliseconds != INFINITE) deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    auto poll = kFirstPoll;
    for (;;) {
        auto free = [&] { return owner_ == std::thread::id(); };
        if (!deadline) {
            released_.wait(guard, free);
        } else if (!released_.wait_until(guard, *deadline, free)) {
            return WAIT_TIMEOUT;
        }
        bool abandoned = abandoned_;
        if (TakeAcrossProcesses(&abandoned)) {
            owner_ = me;
            count_ = 1;
            abandoned_ = false;
            if (fd_ >= 0) WriteRecord(fd_, {kRecordMagic, static_cast<uint32_t>(pid_), HostThreadId(), 1, 0});
            threadOwnership.owned.push_back(self);
            return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
        }
        // Another process owns it: look again after a short, growing pause.
        auto now = SteadyClock::now();
        if (deadline && now >= *deadline) return WAIT_TIMEOUT;
        auto pause = deadline ? std::min<SteadyClock::duration>(poll, *deadline - now) : SteadyClock::duration(poll);
        guard.unlock();
        std::this_thread::sleep_for(pause);
        guard.lock();
        poll = std::min(poll * 2, kLongestPoll);
    }
}

bool MutexState::Release(const std::shared_ptr<MutexState>& self) {
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != std::this_thread::get_id()) return false;
    if (--count_ > 0) {
        if (fd_ >= 0) WriteRecord(fd_, {kRecordMagic, static_cast<uint32_t>(pid_), HostThreadId(), count_, 0});
        return true;
    }
    if (fd_ >= 0) {
        ClearRecord(fd_);
        LockByte(fd_, F_UNLCK, kOwnerByte, false);
    }
    owner_ = std::thread::id();
    threadOwnership.Forget(self);
    released_.notify_one();
    return true;
}

void MutexState::Abandon(std::thread::id thread) {
    // A forked child ending normally must not touch the lock its parent's thread holds.
    if (pid_ != getpid()) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != thread) return;
    // The owner record stays in the file, so another process taking it also sees the abandonment.
    if (fd_ >= 0) LockByte(fd_, F_UNLCK, kOwnerByte, false);
    owner_ = std::thread::id();
    count_ = 0;
    abandoned_ = true;
    released_.notify_one();
}

// The named mutexes this process has open, by lock file: a name is a mutex of one machine root, so
// the same name on another root (a process that switched roots) is another mutex.
struct MutexRegistry {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<MutexState>> byLockFile;
    size_t sweepAt = 64;
    std::set<std::string> sweptFolders;
};
MutexRegistry& Registry() {
    static MutexRegistry* registry = new MutexRegistry;  // outlives every static destructor
    return *registry;
}

enum class IfMissing { Create, Fail };

// The lock file of a name on the current machine root; empty (with the last error) when there is no
// root.
std::string LockFileOf(const std::u16string& name, const MutexCaller& caller) {
    const std::string root = RootFolder();
    if (root.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    return root + "/locks/" + EncodeName(name, caller);
}

// Removes the lock files of the folder that no process has open: those of processes that were
// killed with handles open (a process that ends normally or closes its handles removes its own).
// Each is taken as a last close takes it, so an opener racing with the sweep opens its name again.
void SweepLeftLockFiles(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.rfind("mutex", 0) != 0) continue;
        const std::string path = folder + "/" + name;
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (LockByte(fd, F_WRLCK, kGateByte, false) && !IsByteLockedElsewhere(fd, kPresenceByte) &&
            IsLinkedAs(fd, path) && !IsKeptBySpooler(fd)) {
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(listing);
}

// How a name is opened: by whom (a new mutex gets its default security and, made by the spooler,
// is kept), and the access asked of an existing one (none for a handle that has its rights already).
struct MutexOpen {
    machine::User identity;
    bool spooler = false;
    std::optional<ACCESS_MASK> desired;
};

// The state of the named mutex of a lock file for this process; *existed tells whether the mutex
// existed (a process had it open, or the spooler keeps it), *rights what the open was granted (all
// of a mutex it made; unchanged when the open asked nothing).
std::shared_ptr<MutexState> OpenNamed(const std::string& path, IfMissing ifMissing, const MutexOpen& how,
                                      bool* existed, ACCESS_MASK* rights) {
    MutexRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto known = registry.byLockFile.find(path);
    if (known != registry.byLockFile.end()) {
        auto state = known->second.lock();
        // A forked child does not share its parent's states: it opens the mutex for itself. Each
        // open is checked, also of a mutex this process has open already.
        if (state && state->Pid() == getpid()) {
            *existed = true;
            if (how.desired) {
                const MutexGrant grant = state->Grant(how.identity, *how.desired);
                if (grant.error) {
                    SetLastError(grant.error);
                    return nullptr;
                }
                *rights = grant.rights;
            }
            return state;
        }
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    mkdir(folder.c_str(), 0777);
    // The first named mutex of each process on a machine root clears what killed processes left.
    if (registry.sweptFolders.insert(std::to_string(getpid()) + ":" + folder).second) SweepLeftLockFiles(folder);
    int fd = -1;
    for (;;) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        LockByte(fd, F_WRLCK, kGateByte, true);
        // The last close of the mutex elsewhere removed the file this one opened: open the name again.
        if (IsLinkedAs(fd, path)) break;
        close(fd);
    }
    auto state = std::make_shared<MutexState>(fd, path);
    const std::optional<MutexRecord> record = ReadMutexRecord(fd);
    *existed = IsByteLockedElsewhere(fd, kPresenceByte) || (record && record->keptBySpooler);
    if (!*existed && ifMissing == IfMissing::Fail) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;  // the state's end drops the gate and removes the file
    }
    if (*existed && how.desired) {
        const MutexGrant grant = GrantMutexAccess(record, how.identity, *how.desired);
        if (grant.error) {
            SetLastError(grant.error);
            return nullptr;  // the state's end drops the gate; the mutex stays its holders'
        }
        *rights = grant.rights;
    }
    // A new mutex has no history, and its creator's security; its creator has every right of it.
    if (!*existed) *rights = MUTEX_ALL_ACCESS;
    if (!*existed && (ftruncate(fd, 0) != 0 ||
                      !WriteMutexRecord(fd, {DefaultMutexSecurity(how.identity), how.spooler}))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool present = LockByte(fd, F_RDLCK, kPresenceByte, false);
    LockByte(fd, F_UNLCK, kGateByte, false);
    if (!present) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    registry.byLockFile[path] = state;
    // The names of mutexes this process closed since are forgotten now and then.
    if (registry.byLockFile.size() >= registry.sweepAt) {
        std::erase_if(registry.byLockFile, [](const auto& entry) { return entry.second.expired(); });
        registry.sweepAt = std::max<size_t>(64, registry.byLockFile.size() * 2);
    }
    return state;
}

// A HANDLE to a mutex, with the rights its open was granted. A handle carried into a forked child
// re-opens the mutex there, through the lock file of the machine it was opened on, with those rights.
class MutexHandle : public KernelObject {
public:
    MutexHandle(std::string lockFile, MutexOpen opened, ACCESS_MASK rights, std::shared_ptr<MutexState> state)
        : lockFile_(std::move(lockFile)), opened_(std::move(opened)), rights_(rights), state_(std::move(state)) {
        opened_.desired.reset();  // the handle has its access: a reopen checks nothing
    }

    // Whether the handle was granted any of the rights.
    bool GrantsAnyOf(ACCESS_MASK rights) const { return (rights_ & rights) != 0; }

    std::shared_ptr<MutexState> State() {
        std::lock_guard<std::mutex> guard(lock_);
        if (!lockFile_.empty() && state_->Pid() != getpid()) {
            bool existed = false;
            ACCESS_MASK unchanged = rights_;
            if (auto reopened = OpenNamed(lockFile_, IfMissing::Create, opened_, &existed, &unchanged)) {
                state_ = reopened;
            }
        }
        return state_;
    }

private:
    std::mutex lock_;
    const std::string lockFile_;  // empty for an unnamed mutex
    MutexOpen opened_;            // who opened it, for a forked child's reopen
    const ACCESS_MASK rights_;
    std::shared_ptr<MutexState> state_;
};

// A handle to the named mutex (or a new unnamed one), opened for desired when the mutex exists.
HANDLE OpenMutexHandle(LPCWSTR name, IfMissing ifMissing, ACCESS_MASK desired, bool* existed) {
    *existed = false;
    std::u16string text = name ? std::u16string(name, WideLength(name)) : std::u16string();
    if (text.size() > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    std::shared_ptr<MutexState> state;
    std::string lockFile;
    const MutexCaller caller = CallerOfNamedMutexes();
    const MutexOpen how{caller.identity, caller.spooler, desired};
    ACCESS_MASK rights = MUTEX_ALL_ACCESS;  // of a new unnamed mutex
    if (text.empty()) {
        if (ifMissing == IfMissing::Fail) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        state = std::make_shared<MutexState>(-1, std::string());
    } else {
        // The spooler's objects exist before any other code on the machine opens a named mutex.
        if (!caller.spooler) spooler::EnsureSpoolerStarted();
        lockFile = LockFileOf(text, caller);
        if (lockFile.empty()) return nullptr;
        state = OpenNamed(lockFile, ifMissing, how, existed, &rights);
        if (state && caller.spooler && state->KeptBySpooler()) NoteSpoolerMutex(lockFile);
    }
    if (!state) return nullptr;
    // What the spooler's code opens is the spooler's handle, which no code outside its scope finds.
    return RegisterHandle(std::make_shared<MutexHandle>(std::move(lockFile), how, rights, std::move(state)),
                          caller.spooler ? HandleOwner::Spooler : HandleOwner::Process);
}

}  // namespace
}  // namespace tavl::platform

using tavl::platform::IfMissing;
using tavl::platform::MutexHandle;

extern "C" {

// An existing mutex is opened for MUTEX_ALL_ACCESS: a caller its security does not give that gets
// ERROR_ACCESS_DENIED.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    bool existed = false;
    HANDLE handle = tavl::platform::OpenMutexHandle(name, IfMissing::Create, MUTEX_ALL_ACCESS, &existed);
    if (!handle) return nullptr;
    // Only the creator is given the initial ownership it asks for.
    if (initialOwner && !existed) {
        auto state = tavl::platform::LookupHandle<MutexHandle>(handle)->State();
        state->Wait(0, state);
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// The access asked for is checked against the mutex's security (see GrantMutexAccess); the handle
// has the rights granted.
HANDLE OpenMutexW(DWORD access, BOOL, LPCWSTR name) {
    bool existed = false;
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return tavl::platform::OpenMutexHandle(name, IfMissing::Fail, access, &existed);
}

// A wait needs SYNCHRONIZE on the handle (ERROR_ACCESS_DENIED otherwise).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    if (auto process = tavl::platform::LookupProcessHandle(handle)) return process->Child().Wait(milliseconds);
    auto mutex = tavl::platform::LookupHandle<MutexHandle>(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (!mutex->GrantsAnyOf(SYNCHRONIZE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return WAIT_FAILED;
    }
    auto state = mutex->State();
    return state->Wait(milliseconds, state);
}

// A release needs a handle that may use the mutex: SYNCHRONIZE, which is all a mutex's use needs,
// or MUTEX_MODIFY_STATE, the right to release it (ERROR_ACCESS_DENIED otherwise).
BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = tavl::platform::LookupHandle<MutexHandle>(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->GrantsAnyOf(SYNCHRONIZE | MUTEX_MODIFY_STATE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto state = mutex->State();
    if (!state->Release(state)) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
