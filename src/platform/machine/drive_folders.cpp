// The drives folder of the current machine root and the memo of resolved folders. The memo holds
// host spellings, and opens a folder in one host step that refuses every symbolic link, so a folder
// swapped for a link since it was remembered is simply not found, and the caller resolves the path
// afresh. An opened folder is kept open while its way is watched (FolderWatch): it and every folder
// above it up to its drive. Moving any of them (which swapping a folder for a link needs) or
// removing one is reported by the host before the call that did it returns, and the next use then
// opens every folder afresh; a removed folder is only reported once nothing holds it open, which is
// why callers ask IsRemovedFolder before they trust an entry missing from a kept folder. A kept
// folder also remembers the regular files opened through it by name until an entry is made or moved
// into it (which the watch reports too): only then can a name lead to another file, so an open may
// go straight to the file without looking at the entry first. For the same reason it remembers the
// names it was found to lack, so a look-up of such a name needs no look at the folder's entries.
#include "machine/drive_folders.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "machine/folder_watch.h"
#include "machine/machine_state.h"

namespace tavl::platform {
namespace {

// Enough for the folders one machine's calls use; the memo starts over when it is full. Far fewer
// are kept open, so that the process's descriptors are not used up.
constexpr size_t kMaxRememberedFolders = 4096;
constexpr size_t kMaxKeptFolders = 64;

// Enough regular files of one kept folder for the files a process opens again and again.
constexpr size_t kMaxKnownFiles = 64;

struct Remembered {
    std::string relative;
    SharedFd kept;  // null while not kept open
    // Regular files found in the kept folder by the name given (spelling and description), while
    // no entry was made or moved into it since.
    std::unordered_map<std::string, KnownFile> files;
    // Names no entry of the kept folder bears in any case, while no entry was made or moved into it.
    std::unordered_set<std::string> missing;
};

struct DrivesState {
    std::mutex lock;
    std::string root;
    std::shared_ptr<const DrivesFolder> drives;
    std::unordered_map<std::u16string, Remembered> folders;
    FolderWatch watch;
    size_t keptCount = 0;
};

DrivesState& State();

void CloseKeptFolders(DrivesState& state) {
    for (auto& [key, folder] : state.folders) {
        folder.kept.reset();
        folder.files.clear();
        folder.missing.clear();
    }
    state.keptCount = 0;
    state.watch.Reset();
}

void ForgetAllFolders(DrivesState& state) {
    state.folders.clear();
    state.keptCount = 0;
    state.watch.Reset();
}

// A forked child starts without kept folders: the watch's events belong to the parent.
void ForgetInChild() {
    DrivesState& state = State();
    new (&state.lock) std::mutex;  // a thread of the parent may have held it; none runs here
    CloseKeptFolders(state);
}

DrivesState& State() {
    static DrivesState* state = [] {
        auto* made = new DrivesState;  // outlives every static destructor
        pthread_atfork(nullptr, nullptr, ForgetInChild);
        return made;
    }();
    return *state;
}

std::shared_ptr<const DrivesFolder> OpenDrives(const std::string& root) {
    auto drives = std::make_shared<DrivesFolder>();
    std::string path = root;
    path += "/drives";
    drives->fd = UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!drives->fd.Valid()) return nullptr;
    drives->hostPrefixes.push_back(path);
    if (char* real = realpath(path.c_str(), nullptr)) {
        if (path != real) drives->hostPrefixes.emplace_back(real);
        std::free(real);
    }
    return drives;
}

bool SameFolder(int one, int other) {
    struct stat first {};
    struct stat second {};
    return fstat(one, &first) == 0 && fstat(other, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// What a kernel without openat2 (or a filter refusing it) answers.
bool LacksOpenat2(int error) { return error == ENOSYS || error == EPERM || error == E2BIG; }

UniqueFd OpenComponentByComponent(int drives, const std::string& relative) {
    UniqueFd current;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return UniqueFd();
        current = UniqueFd(::openat(current.Valid() ? current.Get() : drives, part.c_str(), kFolderFlags));
        if (!current.Valid()) return current;
        start = end + 1;
    }
    return current;
}

// Keeps the folder open as fd, reached at relative, when its way can be watched: the folder and the
// folders above it are watched first, and the folder is then looked up again, so that a move before
// the watch began is not missed.
bool KeepOpen(DrivesState& state, const DrivesFolder& drives, const std::string& relative, int fd) {
    if (state.keptCount >= kMaxKeptFolders) CloseKeptFolders(state);
    const int levels = 1 + static_cast<int>(std::count(relative.begin(), relative.end(), '/'));
    if (!state.watch.Watch(fd, levels)) return false;
    const UniqueFd again = OpenFolderBeneath(drives.fd.Get(), relative);
    if (!again.Valid() || !SameFolder(again.Get(), fd)) return false;
    ++state.keptCount;
    return true;
}

}  // namespace

std::shared_ptr<const DrivesFolder> CurrentDrives(bool checkRemoved) {
    const std::string root = RootFolder();
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (root != state.root) {
        state.root = root;
        state.drives.reset();
        ForgetAllFolders(state);
    }
    if (checkRemoved && state.drives && IsRemovedFolder(state.drives->fd.Get())) {
        state.drives.reset();
        ForgetAllFolders(state);
    }
    if (!state.drives && !root.empty()) state.drives = OpenDrives(root);
    return state.drives;
}

std::optional<RememberedFolder> OpenRememberedFolder(const DrivesFolder& drives, const std::u16string& foldedWindowsFolder,
                                                     const std::string* knownName) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // A folder not remembered has nothing the watch's news could change; they wait for the next use.
    auto found = state.folders.find(foldedWindowsFolder);
    if (found == state.folders.end()) return std::nullopt;
    const WatchNews news = state.watch.Take();
    if (news.folders) {
        CloseKeptFolders(state);  // the remembered folders stay, closed
    } else if (news.entries) {
        for (auto& [key, folder] : state.folders) {
            folder.files.clear();
            folder.missing.clear();
        }
    }
    Remembered& folder = found->second;
    if (folder.kept) {
        RememberedFolder kept{folder.relative, folder.kept, true, std::nullopt};
        if (knownName) {
            auto file = folder.files.find(*knownName);
            if (file != folder.files.end()) kept.known = file->second;
            kept.knownMissing = folder.missing.contains(*knownName);
        }
        return kept;
    }
    UniqueFd fd = OpenFolderBeneath(drives.fd.Get(), folder.relative);
    if (!fd.Valid()) {
        state.folders.erase(found);
        return std::nullopt;
    }
    auto opened = std::make_shared<const UniqueFd>(std::move(fd));
    if (KeepOpen(state, drives, folder.relative, opened->Get())) folder.kept = opened;
    return RememberedFolder{folder.relative, opened, false, std::nullopt};
}

void RememberRegularFile(const std::u16string& foldedWindowsFolder, const SharedFd& fd, const std::string& name,
                         const KnownFile& file) {
    if (!S_ISREG(file.info.st_mode)) return;
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto folder = state.folders.find(foldedWindowsFolder);
    if (folder == state.folders.end() || !fd || folder->second.kept != fd) return;
    auto& files = folder->second.files;
    if (files.size() >= kMaxKnownFiles && !files.contains(name)) files.clear();
    files.insert_or_assign(name, file);
}

void ForgetRegularFile(const std::u16string& foldedWindowsFolder, const std::string& name) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto folder = state.folders.find(foldedWindowsFolder);
    if (folder != state.folders.end()) folder->second.files.erase(name);
}

void RememberMissingName(const std::u16string& foldedWindowsFolder, const SharedFd& fd, const std::string& name) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto folder = state.folders.find(foldedWindowsFolder);
    if (folder == state.folders.end() || !fd || folder->second.kept != fd) return;
    auto& missing = folder->second.missing;
    if (missing.size() >= kMaxKnownFiles) missing.clear();
    missing.insert(name);
}

bool IsRememberedFolder(const std::u16string& foldedWindowsFolder) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.folders.contains(foldedWindowsFolder);
}

void RememberFolder(const std::u16string& foldedWindowsFolder, const std::string& relative) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.folders.size() >= kMaxRememberedFolders) ForgetAllFolders(state);
    Remembered& folder = state.folders[foldedWindowsFolder];
    if (folder.relative == relative) return;
    if (folder.kept) --state.keptCount;
    folder = Remembered{relative, nullptr, {}, {}};
}

void ForgetFolder(const std::u16string& foldedWindowsFolder) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.folders.find(foldedWindowsFolder);
    if (found == state.folders.end()) return;
    if (found->second.kept) --state.keptCount;
    state.folders.erase(found);
}

bool IsRemovedFolder(int fd) {
    struct stat info {};
    return fstat(fd, &info) != 0 || info.st_nlink == 0;
}

UniqueFd OpenFolderBeneath(int drives, const std::string& relative) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    static std::atomic<bool> useOpenat2{true};
    if (useOpenat2.load(std::memory_order_relaxed)) {
        const int fd = static_cast<int>(syscall(SYS_openat2, drives, relative.c_str(), &how, sizeof how));
        if (fd >= 0 || !LacksOpenat2(errno)) return UniqueFd(fd);
        useOpenat2.store(false, std::memory_order_relaxed);
    }
    return OpenComponentByComponent(drives, relative);
}

}  // namespace tavl::platform
