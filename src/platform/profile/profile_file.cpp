// INI files on the host: reading through the process's parsed copy (and, for a file unchanged
// since, through the remembered resolution of its name), and writing under a lock shared by every
// process of the machine: a change near the file's end rewrites the tail in place (undoably, see
// profile_undo.h), any other a new file written beside it and renamed over it.
#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "files/file_attributes.h"
#include "files/file_descriptor.h"
#include "files/file_errors.h"
#include "files/file_sharing.h"
#include "machine/file_paths.h"
#include "machine/host_file_io.h"
#include "machine/machine_state.h"
#include "machine/stored_write_watch.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "profile/profile_saved_index.h"
#include "profile/profile_undo.h"
#include "security/security_objects.h"
#include "security/security_token.h"

namespace tavl::platform::profile {
namespace {

// A change whose old tail is at most this long is written in place; a longer one writes the whole
// file beside it, which costs what the file costs but leaves nothing to undo.
constexpr off_t kInPlaceTail = 64 * 1024;
// A process that only reads a file of this size or more keeps its index, not its bytes.
constexpr off_t kIndexOnlySize = 1 << 20;

// ---- The host file behind a Windows path ----------------------------------------------------

// The Windows path a profile call means: a name without a folder is a file in the Windows folder.
std::u16string ProfilePathOf(const WCHAR* file) {
    std::u16string path(file);
    const bool bare = path.find_first_of(u"\\/:") == std::u16string::npos;
    return bare ? WindowsFolder() + u'\\' + path : path;
}

// The file a profile call names: a null name is win.ini in the Windows folder, as Windows takes it.
const WCHAR* ProfileFileName(const WCHAR* file) { return file ? file : u"win.ini"; }

// Resolves the file a profile call names through the layer's one resolver (links never leave the
// machine, names Windows refuses are refused); false with the Windows error. The resolved folder
// stays open, so every later step acts on the entry that was checked. An empty name is refused as
// Windows refuses it.
bool ResolveProfilePath(const WCHAR* windowsPath, ResolvedPath& resolved, Creation creation, DWORD& error) {
    if (!*windowsPath) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    const std::u16string path = ProfilePathOf(windowsPath);
    error = ResolvePath(path.c_str(), resolved, FinalLink::Follow, creation);
    return error == 0;
}

// What the host says of the resolved file; a folder or special file is refused as Windows refuses
// to read it.
bool StatHostFile(ResolvedPath& resolved, struct stat& info, DWORD& error) {
    RefreshEntry(resolved);
    if (!resolved.exists) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    info = resolved.info;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// The whole file and the identity of the version read, both from one descriptor, which is kept.
bool ReadHostFile(const ResolvedPath& resolved, std::string& bytes, FileIdentity& identity, UniqueFd& fd, DWORD& error) {
    struct stat info {};
    if ((error = OpenRegularFile(resolved, O_RDONLY, fd, info)) != 0) return false;
    bytes.clear();
    bytes.reserve(static_cast<size_t>(info.st_size));
    if (!ReadAllBytes(fd.Get(), bytes)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    identity = IdentityOf(info);
    return true;
}

// The lock file under the machine's locks folder that stands for one INI file: named for the
// folder's host identity and the case-folded name, so that every spelling of the file shares it.
std::string LockPath(const ResolvedPath& resolved) {
    struct stat folder {};
    fstat(resolved.Folder(), &folder);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(folder.st_dev);
    mix(folder.st_ino);
    for (char16_t c : WideFromUtf8(resolved.name)) mix(WideFoldCase(c));
    char name[40];
    std::snprintf(name, sizeof(name), "profile-%016llx.lock", static_cast<unsigned long long>(hash));
    return RootFolder() + "/locks/" + name;
}

// The new content of a file, written under the file's lock to ".~<name>.tmp" in the file's open
// folder and put in the file's place in one step, so that other processes see the old file or the
// new one, never a part and never none. The name is the same for every write of the file: a
// temporary file a killed writer left behind (a new version not yet in place, or an old one not yet
// removed) is removed by the next write. Anything else under that name (a folder, planted or not)
// is no writer's and is stepped around: the write takes a name of its own beside it
// (".~<name>.<random>.tmp"), so no entry another user may make there stops every later write. (No
// fsync: it would cost every INI write a disk flush, and surviving a host power cut is not what an
// emulated machine promises.)
class TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& target) : folder_(folder) {
        name_ = NameFor(target);
        ::unlinkat(folder_, name_.c_str(), 0);
        Create();
        for (int attempt = 0; attempt < kOwnNameAttempts && !fd_.Valid() && errno == EEXIST; ++attempt) {
            unsigned random = 0;
            if (getrandom(&random, sizeof random, 0) != sizeof random) random ^= static_cast<unsigned>(getpid() + attempt);
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
            name_ = ".~" + target + suffix;
            Create();
        }
        if (!fd_.Valid()) name_.clear();
    }
    ~TemporaryFile() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    static std::string NameFor(const std::string& target) { return ".~" + target + ".tmp"; }
    int Fd() const { return fd_.Get(); }
    // Puts the file in target's place and gives the identity of the version it became; errno set on
    // failure. An existing target is exchanged with the temporary file in one step and the old
    // version then removed: replacing it with rename would make ext4 flush the new file to the disk
    // first (its guard for programs that skip fsync), which costs a millisecond and more per write.
    bool Commit(const std::string& target, FileIdentity& written) {
        const ReplacementsHeld replacing(LockMode::Shared);
        if (renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_EXCHANGE) != 0) {
            if ((errno != ENOENT && errno != EINVAL) || ::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
                return false;
            }
            name_.clear();
        }
        struct stat info {};
        if (fstat(fd_.Get(), &info) != 0) return false;
        written = IdentityOf(info);
        return true;
    }

private:
    // Names tried beside a taken one.
    static constexpr int kOwnNameAttempts = 16;
    void Create() {
        fd_ = UniqueFd(::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    }

    int folder_;
    std::string name_;
    UniqueFd fd_;
};

// Removes the temporary file a killed writer of the file may have left; under the file's lock.
void RemoveLeftTemporary(const ResolvedPath& resolved) {
    ::unlinkat(resolved.Folder(), TemporaryFile::NameFor(resolved.name).c_str(), 0);
}

// Gives the file on fd a modification time later than the version it replaces, also when the clock
// has not moved since that version was written: with a later time no two versions of one file can
// share an identity, even when the new one reuses the old one's inode and size.
bool MakeLaterThan(int fd, const FileIdentity* previous) {
    struct stat info {};
    if (!previous || (fstat(fd, &info) == 0 && TimeBefore(previous->modified, info.st_mtim))) return true;
    timespec times[2] = {{0, UTIME_OMIT}, previous->modified};
    if (++times[1].tv_nsec == 1000000000) {
        times[1].tv_nsec = 0;
        ++times[1].tv_sec;
    }
    return futimens(fd, times) == 0;
}

// Gives the new file the attributes of the old one that a rewrite keeps, before it takes the old
// one's place (a write marks the file for archiving).
bool KeepAttributes(const TemporaryFile& temporary, DWORD kept) {
    if (kept == 0) return true;
    struct stat info {};
    return fstat(temporary.Fd(), &info) == 0 &&
           WriteAttributes(EntryRef{temporary.Fd()}, info, kept | FILE_ATTRIBUTE_ARCHIVE);
}

bool WriteBeside(const ResolvedPath& resolved, const std::string& bytes, const FileIdentity* previous, DWORD kept,
                 FileIdentity& written, DWORD& error) {
    const std::string& host = resolved.name;
    TemporaryFile temporary(resolved.Folder(), host);
    if (temporary.Fd() < 0 || !WriteAllBytes(temporary.Fd(), bytes) || !PrepareReplacement(resolved, temporary.Fd()) ||
        !KeepAttributes(temporary, kept) || !MakeLaterThan(temporary.Fd(), previous) ||
        !temporary.Commit(host, written)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    return true;
}

// ---- The file's machine-wide lock ------------------------------------------------------------

// Opens the entry's lock file and undo record (again in a forked child, whose descriptors would
// share the parent's lock); false with errno set when they cannot be made.
bool OpenLockFiles(CachedProfile& entry) {
    const unsigned forks = ForkCount();
    if (entry.lockFd.Valid() && entry.undoFd.Valid() && entry.forkCount == forks) return true;
    auto open = [](const std::string& path) {
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        const size_t slash = path.find_last_of('/');
        if (!fd.Valid() && errno == ENOENT && slash != std::string::npos && slash > 0) {
            ::mkdir(path.substr(0, slash).c_str(), 0755);  // the folder, made on first use
            fd = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        }
        return fd;
    };
    const std::string& lock = entry.lockPath;
    entry.lockFd = open(lock);
    entry.undoFd = open(lock.substr(0, lock.size() - 5) + ".undo");
    entry.forkCount = forks;
    return entry.lockFd.Valid() && entry.undoFd.Valid();
}

// Holds the entry's lock file, shared or exclusive, while it lives (an flock on the kept descriptor).
class HeldLock {
public:
    HeldLock() = default;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { Release(); }

    // False with errno set when the lock cannot be taken.
    bool Take(CachedProfile& entry, int mode) {
        Release();
        if (!OpenLockFiles(entry)) return false;
        while (flock(entry.lockFd.Get(), mode) != 0) {
            if (errno != EINTR) return false;
        }
        fd_ = entry.lockFd.Get();
        return true;
    }
    void Release() {
        if (fd_ >= 0) flock(fd_, LOCK_UN);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Puts back what a writer killed half-way through an in-place write left; needs the lock held
// exclusively.
void UndoUnfinished(CachedProfile& entry, const ResolvedPath& host) {
    if (HasUndoRecord(entry.undoFd.Get())) UndoUnfinishedWrite(entry.undoFd.Get(), host.Folder(), host.Name());
}

// ---- The process's parsed copy ---------------------------------------------------------------

// Whether saving the index of a file of size bytes spares the next process work: the saved form
// takes some forty bytes a section, so for a file of many small sections reading it back would
// cost more than the scan it replaces (about 1 GB/s).
bool SavedIndexPays(const ProfileDocument& document, size_t size) {
    constexpr size_t kSavedBytesPerSection = 40;
    return document.SectionCount() * kSavedBytesPerSection <= size / 16;
}

// Brings the copy up to the file's current version: kept when the file has the identity it was
// parsed from and the copy is trusted, else read and parsed again, under the file's lock shared
// (exclusive when a killed writer's tail must be put back first), so that no in-place write is
// read half done. False with the error when the file cannot be read (the copy is then invalid).
//
// A copy read from a file is trusted only when the version's modification time lay before the
// clock at the time of reading: any later change of the file, also one that keeps its inode and
// size, then gets a later modification time, so the identity differs. A version younger than that
// is read again at every call until it is old enough.
bool RefreshCopy(CachedProfile& entry, ResolvedPath& host, struct stat& info, DWORD& error, bool lockHeld) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const UINT codePage = GetACP();
    if (!StatHostFile(host, info, error)) {
        entry.valid = false;
        return false;
    }
    FileIdentity current = IdentityOf(info);
    // A process that writes the file keeps its bytes; others keep only what they use of a large file.
    const bool keepBytes = entry.keepsBytes || info.st_size < kIndexOnlySize;
    if (entry.valid && entry.trusted && entry.identity == current && entry.codePage == codePage &&
        (entry.document.Resident() || !keepBytes)) {
        return true;
    }
    HeldLock lock;
    if (!lockHeld && lock.Take(entry, LOCK_SH) && HasUndoRecord(entry.undoFd.Get()) && lock.Take(entry, LOCK_EX)) {
        UndoUnfinished(entry, host);
    }
    UniqueFd fd;
    struct stat opened {};
    if (!keepBytes) {
        // Indexed through the descriptor, which the copy keeps (a UTF-16 file is read whole).
        char mark[2] = {};
        if ((error = OpenRegularFile(host, O_RDONLY, fd, opened)) != 0) {
            entry.valid = false;
            return false;
        }
        UniqueFd source(fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
        if (source.Valid() && (pread(fd.Get(), mark, 2, 0) != 2 || mark[0] != '\xFF' || mark[1] != '\xFE')) {
            current = IdentityOf(opened);
            // The index another process saved of this version, else the file scanned (and its index
            // saved when the version is old enough to be told from any later one, see above).
            const std::string indexPath = IndexPathForLock(entry.lockPath);
            ProfileDocument::SectionIndex saved;
            if (LoadSavedIndex(indexPath, current, codePage, saved)) {
                entry.document = ProfileDocument(std::move(source), codePage, saved);
            } else {
                entry.document = ProfileDocument(std::move(source), static_cast<size_t>(opened.st_size), codePage);
                struct stat after {};
                if (SavedIndexPays(entry.document, static_cast<size_t>(opened.st_size)) &&
                    TimeBefore(current.modified, now) && fstat(fd.Get(), &after) == 0 && IdentityOf(after) == current) {
                    StoreSavedIndex(indexPath, current, codePage, entry.document.Index());
                }
            }
            entry.fileFd = std::move(fd);
            entry.fileDevice = current.device;
            entry.fileInode = current.inode;
            entry.identity = current;
            entry.codePage = codePage;
            entry.trusted = TimeBefore(current.modified, now);
            entry.valid = true;
            return true;
        }
        fd.Reset();
    }
    std::string bytes;
    if (!ReadHostFile(host, bytes, current, fd, error)) {
        entry.valid = false;
        return false;
    }
    entry.fileFd = std::move(fd);
    entry.fileDevice = current.device;
    entry.fileInode = current.inode;
    // A version that holds what the copy holds (only its times changed, or a young version read
    // again) keeps the copy and the sections parsed in it.
    if (!entry.valid || entry.codePage != codePage || !entry.document.Resident() || bytes != entry.document.Bytes()) {
        entry.document = ProfileDocument(std::move(bytes), codePage);
    }
    entry.identity = current;
    entry.codePage = codePage;
    entry.trusted = TimeBefore(current.modified, now);
    entry.valid = true;
    return true;
}

// Makes sure the copy holds the bytes of the section a call reads: a copy of a large file reads
// them back from the file, under its lock shared, after checking that the file is still the
// version indexed (through the copy's descriptor). False when it is not.
bool PrepareSection(CachedProfile& entry, const WCHAR* section) {
    if (!section || entry.document.Prepared(section)) return true;
    HeldLock lock;
    lock.Take(entry, LOCK_SH);
    struct stat info {};
    if (!entry.fileFd.Valid() || fstat(entry.fileFd.Get(), &info) != 0 || !(IdentityOf(info) == entry.identity)) {
        entry.valid = false;
        return false;
    }
    entry.document.Prepare(section);
    return true;
}

// The profile calls let others read, write and delete the file while they use it; a read needs
// others to share reading, a write reading and writing.
constexpr DWORD kProfileShare = kShareAll;
constexpr DWORD kReadUses = kUseRead;
constexpr DWORD kWriteUses = kUseRead | kUseWrite;

// Whether a handle open on the file (described by info) refuses what a profile call does with it,
// checked through the entry's descriptor of the file (opened again when the file was replaced).
bool SharingRefused(CachedProfile& entry, const ResolvedPath& host, const struct stat& info, DWORD uses) {
    if (!entry.fileFd.Valid() || entry.fileDevice != info.st_dev || entry.fileInode != info.st_ino) {
        UniqueFd fd;
        struct stat opened {};
        if (OpenRegularFile(host, O_RDONLY, fd, opened) != 0) return false;
        entry.fileFd = std::move(fd);
        entry.fileDevice = opened.st_dev;
        entry.fileInode = opened.st_ino;
    }
    return ShareWouldConflict(entry.fileFd.Get(), uses, kProfileShare);
}

// The modification time of a new version: the last nanosecond before the file system's clock tick
// (the coarse clock, which stamps file changes), or just after the previous version's time when
// that is not earlier. Every later change gets a later time (the host stamps at least the present
// tick), so no two versions share an identity, and a reader in another process trusts a version
// stamped so at once instead of reading it again until the tick has passed.
timespec NextModifiedTime(const FileIdentity& previous) {
    timespec next{};
    clock_gettime(CLOCK_REALTIME_COARSE, &next);
    if (next.tv_nsec-- == 0) {
        next.tv_nsec = 999999999;
        --next.tv_sec;
    }
    if (TimeBefore(previous.modified, next)) return next;
    next = previous.modified;
    if (++next.tv_nsec == 1000000000) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

bool WriteInPlace(CachedProfile& entry, const UniqueFd& fd, const FileIdentity& previous,
                  const ProfileDocument::Rewrite& rewrite, FileIdentity& written, DWORD& error) {
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !WriteTailInPlace(fd.Get(), info, entry.undoFd.Get(), rewrite.offset, rewrite.tail, NextModifiedTime(previous)) ||
        fstat(fd.Get(), &info) != 0) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    written = IdentityOf(info);
    return true;
}

// The attributes a rewrite keeps: the new file is a new host entry, so they are set on it again.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Remembers what a Windows path resolved to and that its user may read it, for the next read.
void RememberName(const WCHAR* windowsPath, const ResolvedPath& host, const std::shared_ptr<CachedProfile>& entry,
                  const SecurityGeneration& generation, const struct stat& info) {
    if (!S_ISREG(info.st_mode) || !generation.Known()) return;
    auto name = std::make_shared<ProfileName>();
    name->hostPath = HostPathOf(host);
    name->device = info.st_dev;
    name->inode = info.st_ino;
    name->entry = entry;
    name->generation = generation;
    name->user = EffectiveUser();
    name->changed = info.st_ctim;
    RememberProfileName(windowsPath, std::move(name));
}

// A use of a file whose name was resolved before and which has not changed since: one stat of
// the host file tells that the name still leads to it, that its security is the one checked for
// reading, and that the parsed copy is its current version; no handle refuses the uses. use then
// gets the copy (holding the section's bytes) and the file's description. False when any of that
// does not hold.
bool UseRemembered(const WCHAR* windowsPath, DWORD uses, const WCHAR* section,
                   const std::function<void(CachedProfile&, const struct stat&)>& use) {
    const std::shared_ptr<const ProfileName> name = FindProfileName(windowsPath);
    struct stat info {};
    if (!name || stat(name->hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != name->device ||
        info.st_ino != name->inode || !SameTime(info.st_ctim, name->changed) ||
        !(CurrentSecurityGeneration() == name->generation)) {
        return false;
    }
    // The generation names the machine root too: another root (or the same made anew) has another.
    const machine::User user = EffectiveUser();
    if (user.name != name->user.name || user.administrator != name->user.administrator) return false;
    CachedProfile& entry = *name->entry;
    const std::lock_guard<std::mutex> hold(entry.lock);
    if (!entry.valid || !entry.trusted || !(entry.identity == IdentityOf(info)) || entry.codePage != GetACP() ||
        !entry.fileFd.Valid() || entry.fileInode != info.st_ino || entry.fileDevice != info.st_dev ||
        ShareWouldConflict(entry.fileFd.Get(), uses, kProfileShare) || !PrepareSection(entry, section)) {
        return false;
    }
    use(entry, info);
    return true;
}

}  // namespace

bool ReadProfile(const WCHAR* windowsPath, const WCHAR* section, const std::function<void(const ProfileDocument&)>& read,
                 DWORD& error) {
    windowsPath = ProfileFileName(windowsPath);
    if (UseRemembered(windowsPath, kReadUses, section,
                      [&](CachedProfile& entry, const struct stat&) { read(entry.document); })) {
        return true;
    }
    ResolvedPath host;
    if (!ResolveProfilePath(windowsPath, host, Creation::No, error)) return false;
    // Read before the check: a security change during it leaves the decision unremembered.
    const SecurityGeneration generation = CurrentSecurityGeneration();
    if ((error = CheckObjectAccess(host, FILE_READ_DATA)) != 0) return false;
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(LockPath(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    struct stat info {};
    // A file that changes while its section is read back is read again, once.
    bool prepared = false;
    for (int attempt = 0; attempt < 2 && !prepared; ++attempt) {
        if (!RefreshCopy(*entry, host, info, error, false)) return false;
        prepared = PrepareSection(*entry, section);
    }
    if (!prepared) {
        error = ERROR_SHARING_VIOLATION;  // another process keeps changing it: as a file locked meanwhile
        return false;
    }
    if (SharingRefused(*entry, host, info, kReadUses)) {
        error = ERROR_SHARING_VIOLATION;
        return false;
    }
    read(entry->document);
    RememberName(windowsPath, host, entry, generation, info);
    return true;
}

bool ProfileAlreadyHolds(const WCHAR* windowsPath, const WCHAR* section,
                         const std::function<bool(const ProfileDocument&)>& holds) {
    windowsPath = ProfileFileName(windowsPath);
    // A read-only file refuses the write even when nothing would change: UpdateProfile says so.
    bool held = false;
    if (UseRemembered(windowsPath, kWriteUses, section, [&](CachedProfile& entry, const struct stat& info) {
            held = holds(entry.document) &&
                   !(ReadAttributes(EntryRef{entry.fileFd.Get()}, info) & FILE_ATTRIBUTE_READONLY);
        })) {
        return held;
    }
    ResolvedPath host;
    DWORD error = 0;
    if (!ResolveProfilePath(windowsPath, host, Creation::No, error)) return false;
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(LockPath(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    struct stat info {};
    if (!RefreshCopy(*entry, host, info, error, false) || !PrepareSection(*entry, section) ||
        SharingRefused(*entry, host, info, kWriteUses)) {
        return false;
    }
    if (ReadAttributes(EntryRef{host.Folder(), host.Name()}, info) & FILE_ATTRIBUTE_READONLY) return false;
    return holds(entry->document);
}

bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error) {
    windowsPath = ProfileFileName(windowsPath);
    // Creation::May holds the machine's name lock while the file may still be created, so that no
    // other spelling of its name is created meanwhile.
    ResolvedPath host;
    if (!ResolveProfilePath(windowsPath, host, Creation::May, error)) return false;
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(LockPath(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    HeldLock lock;
    if (!lock.Take(*entry, LOCK_EX)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    UndoUnfinished(*entry, host);
    if (!entry->leftoversChecked) {
        // A killed writer of a whole new file may have left its temporary file beside the file.
        RemoveLeftTemporary(host);
        entry->leftoversChecked = true;
    }
    struct stat info {};
    // A writer keeps the file's bytes (a change rewrites some of them).
    entry->keepsBytes = true;
    const bool exists = RefreshCopy(*entry, host, info, error, true);
    DWORD attributes = 0;
    // The file stays open for the write with its share claimed, as a handle of it would be: an open
    // that refuses what the write does fails meanwhile, and one open already makes the write fail.
    UniqueFd file;
    if (exists) {
        attributes = ReadAttributes(EntryRef{host.Folder(), host.Name()}, info);
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
        struct stat opened {};
        if ((error = OpenRegularFile(host, O_RDWR, file, opened)) != 0 ||
            (error = ClaimShareAccess(file.Get(), kWriteUses, kProfileShare)) != 0) {
            return false;
        }
    } else if (error != ERROR_FILE_NOT_FOUND) {
        return false;  // also ERROR_PATH_NOT_FOUND for a missing folder
    } else {
        entry->document = ProfileDocument(std::string(), GetACP());
    }
    const FileIdentity previous = entry->identity;
    entry->valid = false;  // until the file holds what the copy holds
    // A missing file is made also by a change that changes nothing (a delete): empty.
    if (!change(entry->document) && exists) {
        entry->valid = true;
        return true;
    }
    const SecurityGeneration generation = CurrentSecurityGeneration();
    if ((error = CheckRewriteAccess(host)) != 0) return false;
    FileIdentity written;
    const ProfileDocument::Rewrite rewrite = entry->document.TakeRewrite();
    const bool inPlace = exists && info.st_size - static_cast<off_t>(rewrite.offset) <= kInPlaceTail &&
                         static_cast<off_t>(rewrite.offset) <= info.st_size;
    if (inPlace ? !WriteInPlace(*entry, file, previous, rewrite, written, error)
                : !WriteBeside(host, entry->document.Bytes(), exists ? &previous : nullptr, attributes & kKeptAttributes,
                               written, error)) {
        return false;
    }
    // A character the code page lacks was written as the default character: the copy then reads
    // its lines again from the bytes written.
    if (!rewrite.exact) entry->document = ProfileDocument(std::string(entry->document.Bytes()), GetACP());
    entry->identity = written;
    entry->codePage = GetACP();
    entry->trusted = true;  // this process wrote this version under the file's lock
    entry->valid = true;
    // Rewriting needs reading: the user may read the new version, so the next call on the name
    // need not resolve it again.
    struct stat after {};
    if (exists && fstatat(host.Folder(), host.Name(), &after, 0) == 0) RememberName(windowsPath, host, entry, generation, after);
    ReportStoredWrite(windowsPath);
    return true;
}

}  // namespace tavl::platform::profile
