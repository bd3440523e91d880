// The drives folder of the current machine root and the memo of resolved folders. The memo holds
// only host spellings, never descriptors: each use opens the folder again in one host step that
// refuses every symbolic link, so a folder swapped for a link since it was remembered is simply not
// found, and the caller resolves the path afresh.
#include "drive_folders.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "machine_state.h"

namespace tavl::platform {
namespace {

// Enough for the folders one machine's calls use; the memo starts over when it is full.
constexpr size_t kMaxRememberedFolders = 4096;
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct DrivesState {
    std::mutex lock;
    std::string root;
    std::shared_ptr<const DrivesFolder> drives;
    std::unordered_map<std::u16string, std::string> folders;
};

DrivesState& State() {
    static DrivesState* state = new DrivesState;  // outlives every static destructor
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

bool IsRemoved(const DrivesFolder& drives) {
    struct stat info {};
    return fstat(drives.fd.Get(), &info) != 0 || info.st_nlink == 0;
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

}  // namespace

std::shared_ptr<const DrivesFolder> CurrentDrives(bool checkRemoved) {
    const std::string root = RootFolder();
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (root != state.root) {
        state.root = root;
        state.drives.reset();
        state.folders.clear();
    }
    if (checkRemoved && state.drives && IsRemoved(*state.drives)) {
        state.drives.reset();
        state.folders.clear();
    }
    if (!state.drives && !root.empty()) state.drives = OpenDrives(root);
    return state.drives;
}

std::optional<std::string> RememberedFolder(const std::u16string& foldedWindowsFolder) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.folders.find(foldedWindowsFolder);
    if (found == state.folders.end()) return std::nullopt;
    return found->second;
}

void RememberFolder(const std::u16string& foldedWindowsFolder, const std::string& relative) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.folders.size() >= kMaxRememberedFolders) state.folders.clear();
    state.folders[foldedWindowsFolder] = relative;
}

void ForgetFolder(const std::u16string& foldedWindowsFolder) {
    DrivesState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.folders.erase(foldedWindowsFolder);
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
