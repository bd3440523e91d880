// The per-process table of parsed INI files.
#include "profile/profile_cache.h"

#include <unordered_map>

namespace tavl::platform::profile {
namespace {

constexpr size_t kMaxCachedFiles = 32;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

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

std::shared_ptr<CachedProfile> CachedProfileOf(const std::string& hostPath) {
    static std::mutex tableLock;
    static auto* table = new std::unordered_map<std::string, std::shared_ptr<CachedProfile>>();
    const std::lock_guard<std::mutex> hold(tableLock);
    auto found = table->find(hostPath);
    if (found != table->end()) return found->second;
    if (table->size() >= kMaxCachedFiles) {
        for (auto entry = table->begin(); entry != table->end();) {
            entry = entry->second.use_count() == 1 ? table->erase(entry) : std::next(entry);
        }
    }
    auto entry = std::make_shared<CachedProfile>();
    table->emplace(hostPath, entry);
    return entry;
}

}  // namespace tavl::platform::profile
