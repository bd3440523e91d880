// The process's memo of names missing from host folders. An entry is the folder's identity (device,
// inode) and the name folded for comparison without regard to case; it holds the folder's change
// and modification times when it was listed. Adding, removing or renaming an entry of the folder
// changes both times, so a memo whose times no longer match is dropped and the folder is listed again.
#include "machine/missing_names.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

// Enough for the files a process probes again and again; the memo starts afresh when full.
constexpr size_t kMaxRemembered = 512;

struct FolderTimes {
    timespec changed;
    timespec modified;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::u16string KeyOf(const struct stat& folder, std::u16string_view name) {
    std::u16string key;
    key.reserve(name.size() + 12);
    const auto append = [&key](uint64_t number) {
        for (int shift = 0; shift < 64; shift += 16) key.push_back(static_cast<char16_t>(number >> shift));
    };
    append(static_cast<uint64_t>(folder.st_dev));
    append(static_cast<uint64_t>(folder.st_ino));
    for (char16_t c : name) key.push_back(WideFoldCase(c));
    return key;
}

struct Memo {
    std::mutex lock;
    std::unordered_map<std::u16string, FolderTimes> missing;
};

Memo& TheMemo() {
    static auto* memo = new Memo;
    return *memo;
}

}  // namespace

bool IsKnownMissing(const struct stat& folder, std::u16string_view name) {
    const std::u16string key = KeyOf(folder, name);
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> guard(memo.lock);
    const auto found = memo.missing.find(key);
    if (found == memo.missing.end()) return false;
    if (SameTime(found->second.changed, folder.st_ctim) && SameTime(found->second.modified, folder.st_mtim)) return true;
    memo.missing.erase(found);
    return false;
}

void RememberMissing(const struct stat& folder, std::u16string_view name, const struct timespec& listedAt) {
    if (!Before(folder.st_ctim, listedAt) || !Before(folder.st_mtim, listedAt)) return;
    const std::u16string key = KeyOf(folder, name);
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> guard(memo.lock);
    if (memo.missing.size() >= kMaxRemembered) memo.missing.clear();
    memo.missing[key] = FolderTimes{folder.st_ctim, folder.st_mtim};
}

}  // namespace tavl::platform
