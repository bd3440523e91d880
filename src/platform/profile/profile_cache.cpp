// The per-process tables of parsed INI files and of the Windows paths callers named.
#include "profile/profile_cache.h"

#include <pthread.h>

#include <atomic>
#include <unordered_map>

namespace tavl::platform::profile {
namespace {

// Two tables, each under its own mutex, hand out shared pointers, so what a table drops lives on
// for callers still holding it. CachedProfileOf gives callers of one lock path the same entry,
// whose own mutex then guards its contents, while remembered names are replaced whole and not
// changed. The helpers beside them compare file versions and count forks, by which the holder of
// an entry can tell that its descriptors were opened before a fork.
constexpr size_t kMaxCachedFiles = 32;
constexpr size_t kMaxRememberedNames = 256;

std::atomic<unsigned> forks{0};

void CountFork() { forks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

FileIdentity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool TimeBefore(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

unsigned ForkCount() {
    // The first call registers the handler, so earlier forks are not counted. After it, a forked
    // child reads one more than its parent, whose own count stays.
    static const bool registered = pthread_atfork(nullptr, nullptr, CountFork) == 0;
    (void)registered;
    return forks.load(std::memory_order_relaxed);
}

std::shared_ptr<CachedProfile> CachedProfileOf(const std::string& lockPath) {
    static std::mutex tableLock;
    static auto* table = new std::unordered_map<std::string, std::shared_ptr<CachedProfile>>();
    const std::lock_guard<std::mutex> hold(tableLock);
    auto found = table->find(lockPath);
    if (found != table->end()) return found->second;
    if (table->size() >= kMaxCachedFiles) {
        for (auto entry = table->begin(); entry != table->end();) {
            // A count of 1 means only the table holds the entry, and tableLock keeps new holders
            // out. Dropping one in use would give its file a second entry with another mutex.
            // Remembered names hold entries too, so the table can grow past 32.
            entry = entry->second.use_count() == 1 ? table->erase(entry) : std::next(entry);
        }
    }
    auto entry = std::make_shared<CachedProfile>();
    entry->lockPath = lockPath;
    table->emplace(lockPath, entry);
    return entry;
}

namespace {

std::mutex namesLock;

// Looked up by the caller's string as it is, without a copy.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};
using NameTable = std::unordered_map<std::u16string, std::shared_ptr<const ProfileName>, NameHash, std::equal_to<>>;

NameTable& Names() {
    static auto* names = new NameTable();
    return *names;
}

}  // namespace

std::shared_ptr<const ProfileName> FindProfileName(std::u16string_view windowsPath) {
    const std::lock_guard<std::mutex> hold(namesLock);
    auto& names = Names();
    auto found = names.find(windowsPath);
    return found == names.end() ? nullptr : found->second;
}

void RememberProfileName(std::u16string_view windowsPath, std::shared_ptr<const ProfileName> name) {
    const std::lock_guard<std::mutex> hold(namesLock);
    auto& names = Names();
    // A full table is emptied whole, even when the path is already in it; dropped names are just
    // resolved again.
    if (names.size() >= kMaxRememberedNames) names.clear();
    names[std::u16string(windowsPath)] = std::move(name);
}

}  // namespace tavl::platform::profile
