// The registry hives of the machine root: per-process caches checked against the files, and
// changes written under a lock file with write-to-temporary-then-rename.
#include "registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "host_file_io.h"
#include "machine_state.h"
#include "platform/wide_string.h"
#include "registry_text.h"
#include "user_hive.h"

namespace tavl::platform::registry {
namespace {

struct HiveRecord {
    Hive hive;
    const char16_t* name;
    const char* file;      // below <root>/registry
    const char* lockFile;  // below <root>/locks
};

constexpr HiveRecord kHives[] = {
    {Hive::LocalMachine, u"HKEY_LOCAL_MACHINE", "HKLM.reg", "registry-HKLM.lock"},
    {Hive::CurrentUser, u"HKEY_CURRENT_USER", "HKCU.reg", "registry-HKCU.lock"},
};

const HiveRecord& RecordOf(Hive hive) { return kHives[static_cast<size_t>(hive)]; }
static_assert(static_cast<size_t>(Hive::LocalMachine) == 0 && static_cast<size_t>(Hive::CurrentUser) == 1);

// What identifies one written version of a hive file. Every write renames a new file into place
// and gives it a modification time later than the one before, so equal identities mean equal text.
struct FileIdentity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& other) const {
        return present == other.present && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileIdentity IdentityOf(const struct stat& info) {
    return FileIdentity{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

struct HiveCache {
    std::mutex lock;
    std::string file;  // the host path the cache was read from
    FileIdentity identity;
    bool valid = false;
    Key root;
};

HiveCache& CacheOf(Hive hive) {
    static HiveCache* caches = new HiveCache[std::size(kHives)];  // outlives static destructors
    return caches[static_cast<size_t>(hive)];
}

// Brings the cache up to the file's current version (an empty hive when there is no file).
void Refresh(HiveCache& cache, Hive hive, const std::string& file) {
    struct stat info {};
    FileIdentity now;
    UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Valid() && fstat(fd.Get(), &info) == 0) now = IdentityOf(info);
    if (cache.valid && cache.file == file && cache.identity == now) return;
    std::string text;
    if (now.present && !ReadAllBytes(fd.Get(), text)) text.clear();
    cache.root = ParseHive(text, HiveName(hive));
    cache.file = file;
    cache.identity = now;
    cache.valid = true;
}

std::string HiveFile(const std::string& root, Hive hive) {
    return root + "/registry/" + (hive == Hive::CurrentUser ? CurrentUserHiveFile() : RecordOf(hive).file);
}

// A modification time later than the previous version's, so that readers in other processes see
// a change even when the clock has not moved and the new file reuses the old inode number.
timespec NextModificationTime(const FileIdentity& previous) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!previous.present) return now;
    const timespec& last = previous.modified;
    if (now.tv_sec > last.tv_sec || (now.tv_sec == last.tv_sec && now.tv_nsec > last.tv_nsec)) return now;
    timespec next = last;
    if (++next.tv_nsec >= 1000000000L) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

bool WriteHiveFile(HiveCache& cache, Hive hive, const std::string& file) {
    std::string text = FormatHive(cache.root, HiveName(hive));
    std::string temporary = file + ".tmp." + std::to_string(getpid());
    UniqueFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
    timespec times[2] = {{0, UTIME_OMIT}, NextModificationTime(cache.identity)};
    struct stat info {};
    bool written = WriteAllBytes(fd.Get(), text) && futimens(fd.Get(), times) == 0 && fstat(fd.Get(), &info) == 0;
    if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    cache.identity = IdentityOf(info);
    return true;
}

}  // namespace

std::u16string HiveName(Hive hive) { return RecordOf(hive).name; }

LONG ReadHive(Hive hive, const std::function<LONG(const Key& root)>& reader) {
    HiveCache& cache = CacheOf(hive);
    std::lock_guard<std::mutex> guard(cache.lock);
    std::string root = RootFolder();
    if (root.empty()) return reader(Key());
    Refresh(cache, hive, HiveFile(root, hive));
    return reader(cache.root);
}

LONG ChangeHive(Hive hive, const std::function<LONG(Key& root, bool& changed)>& change) {
    HiveCache& cache = CacheOf(hive);
    std::lock_guard<std::mutex> guard(cache.lock);
    std::string root = RootFolder();
    if (root.empty()) return ERROR_CANTWRITE;
    mkdir((root + "/registry").c_str(), 0755);
    mkdir((root + "/locks").c_str(), 0755);
    ExclusiveFileLock lock(root + "/locks/" + (hive == Hive::CurrentUser ? CurrentUserHiveLock() : RecordOf(hive).lockFile));
    if (!lock.Held()) return ERROR_CANTWRITE;
    std::string file = HiveFile(root, hive);
    Refresh(cache, hive, file);
    bool changed = false;
    LONG result = change(cache.root, changed);
    if (result != ERROR_SUCCESS || !changed) {
        if (changed) cache.valid = false;  // a change that failed halfway: drop it, keep the file
        return result;
    }
    if (!WriteHiveFile(cache, hive, file)) {
        cache.valid = false;  // the tree holds a change the file does not: read the file again
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

}  // namespace tavl::platform::registry
