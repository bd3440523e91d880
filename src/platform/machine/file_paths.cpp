// The resolver of Windows paths. A path is walked from the open drives folder one component at a
// time, each step relative to the folder opened before it and never following a link by the host:
// a component matches an existing entry without regard to case, a symbolic link is read and its
// target walked the same way (an absolute target only when it names a place inside the drives), and
// ".." of a link target never climbs above the drives folder. The result is the open folder of the
// entry and the entry's host name in it, on which every call then acts.
#include "machine/file_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <deque>
#include <vector>

#include "machine/drive_folders.h"
#include "files/file_errors.h"
#include "machine/host_folder_names.h"
#include "machine/machine_state.h"
#include "machine/missing_names.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "machine/windows_names.h"

namespace tavl::platform {
namespace {

constexpr int kMaxLinkHops = 40;  // as the host allows

// Whether a folder missing on the way ends the walk (the calls) or is taken as named (host paths
// for tests and tools, which may name folders still to be made).
enum class MissingFolders { Fail, Allow };

// True when a surrogate in name is not half of a pair (it has no UTF-8 spelling).
bool HasLoneSurrogate(std::u16string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c >= 0xDC00 || i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return true;
        ++i;
    }
    return false;
}

// The host spelling of one Windows name; ERROR_INVALID_NAME for a name Windows refuses or one that
// has no exact host spelling. Whether a name passes does not depend on its case.
DWORD HostName(std::u16string_view name, std::string& host) {
    if (HasInvalidNameCharacter(name) || IsDeviceName(name) || HasLoneSurrogate(name)) return ERROR_INVALID_NAME;
    host = Utf8FromWide(name);
    return 0;
}

// The host components of a normalised Windows path: the drive letter's folder, then each name.
DWORD HostComponents(const std::u16string& windows, std::deque<std::string>& components) {
    components.push_back(std::string(1, static_cast<char>(WideToLower(windows[0]))));
    size_t start = 3;
    while (start < windows.size()) {
        size_t end = windows.find(u'\\', start);
        if (end == std::u16string::npos) end = windows.size();
        std::string host;
        if (DWORD error = HostName(std::u16string_view(windows).substr(start, end - start), host)) return error;
        components.push_back(std::move(host));
        start = end + 1;
    }
    return 0;
}

// The path folded for keys compared without regard to case (ASCII letters folded in place).
std::u16string FoldedPath(const std::u16string& windows) {
    std::u16string folded = windows;
    for (char16_t& c : folded) c = c < 0x80 ? (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c) : WideFoldCase(c);
    return folded;
}

// Finds the entry of the open folder named wanted, exactly or else without regard to case among
// the listable names; 0 with its spelling and lstat description, or the errno (ENOENT: none). A
// name the folder was listed for before, unchanged since, is missing without a listing.
int MatchEntry(int folder, const std::string& wanted, std::string& found, struct stat& info) {
    if (fstatat(folder, wanted.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        found = wanted;
        return 0;
    }
    if (errno != ENOENT) return errno;
    const std::u16string wide = WideFromUtf8(wanted);
    timespec listedAt{};
    clock_gettime(CLOCK_REALTIME_COARSE, &listedAt);
    struct stat described {};
    const bool knownFolder = fstat(folder, &described) == 0;
    if (knownFolder && IsKnownMissing(described, wide)) return ENOENT;
    bool matched = false;
    const bool listed = ForEachListableName(folder, [&](const std::string& name) {
        matched = WideEqualsNoCase(WideFromUtf8(name), wide) &&
                  fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (matched) found = name;
        return !matched;
    });
    if (!matched && listed && knownFolder) RememberMissing(described, wide, listedAt);
    return matched ? 0 : ENOENT;
}

// The folders opened so far, innermost last; the drives folder below them all.
class Walk {
public:
    explicit Walk(int drives) : drives_(drives) {}

    int Current() const { return folders_.empty() ? drives_ : folders_.back().Get(); }
    size_t Depth() const { return folders_.size(); }
    void Enter(UniqueFd folder, const std::string& name) {
        folders_.push_back(std::move(folder));
        names_.push_back(name);
    }
    // Climbs to the parent folder; false above the drives folder.
    bool Leave() {
        if (folders_.empty()) return false;
        folders_.pop_back();
        names_.pop_back();
        return true;
    }
    void BackToDrives() {
        folders_.clear();
        names_.clear();
    }
    // The current folder as a descriptor of its own (a copy of the drives folder's for a drive root).
    SharedFd TakeCurrent() {
        if (folders_.empty()) return std::make_shared<const UniqueFd>(fcntl(drives_, F_DUPFD_CLOEXEC, 0));
        return std::make_shared<const UniqueFd>(std::move(folders_.back()));
    }
    // The host path of the current folder below the drives folder.
    std::string Joined() const {
        std::string path;
        for (const std::string& name : names_) path.append(path.empty() ? "" : "/").append(name);
        return path;
    }
    std::string Relative(const std::string& last) const {
        std::string path = Joined();
        return path.append(path.empty() ? "" : "/").append(last);
    }

private:
    int drives_;
    std::vector<UniqueFd> folders_;
    std::vector<std::string> names_;
};

void PushFront(std::deque<std::string>& components, const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    components.insert(components.begin(), parts.begin(), parts.end());
}

// Reads a link and puts its target in front of the components still to walk; ERROR_ACCESS_DENIED
// for a target outside the drives folder.
DWORD FollowLink(const DrivesFolder& drives, Walk& walk, const std::string& link, std::deque<std::string>& components) {
    char buffer[PATH_MAX];
    const ssize_t length = readlinkat(walk.Current(), link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return ERROR_ACCESS_DENIED;
    std::string target(buffer, static_cast<size_t>(length));
    if (target[0] == '/') {
        bool inside = false;
        for (const std::string& prefix : drives.hostPrefixes) {
            if (target.size() > prefix.size() && target.compare(0, prefix.size(), prefix) == 0 &&
                target[prefix.size()] == '/') {
                target.erase(0, prefix.size());
                inside = true;
                break;
            }
        }
        if (!inside) return ERROR_ACCESS_DENIED;
        walk.BackToDrives();
    }
    PushFront(components, target);
    return 0;
}

// Where a walk found a folder's name missing on the way, when it had passed no link: the folders
// entered (the drive's own is the first) and the host path of the last of them.
struct WalkStop {
    size_t depth = 0;
    std::string relative;
};

// Walks the components from walk's current folder and fills the entry in resolved. parentRelative
// receives the host path of the entry's folder when the walk reached it without following a link.
DWORD WalkComponents(const DrivesFolder& drives, Walk& walk, std::deque<std::string> components, FinalLink link,
                     MissingFolders missing, ResolvedPath& resolved, std::string& parentRelative,
                     WalkStop& stop) {
    int hops = 0;
    while (!components.empty()) {
        const std::string wanted = std::move(components.front());
        components.pop_front();
        if (wanted == ".") continue;
        if (wanted == "..") {
            if (!walk.Leave()) return ERROR_ACCESS_DENIED;
            continue;
        }
        const bool last = components.empty();
        if (last && hops == 0) parentRelative = walk.Joined();
        std::string found;
        struct stat info {};
        const int error = MatchEntry(walk.Current(), wanted, found, info);
        if (error == ENOENT && (last || missing == MissingFolders::Allow)) {
            std::string relative = walk.Relative(wanted);
            for (const std::string& rest : components) relative.append("/").append(rest);
            resolved.relative = std::move(relative);
            resolved.name = wanted;
            resolved.exists = false;
            if (last) resolved.folder = walk.TakeCurrent();
            return 0;
        }
        if (error == ENOENT && hops == 0) {
            stop.depth = walk.Depth();
            stop.relative = walk.Joined();
        }
        if (error == ENOENT || error == ENOTDIR) return ERROR_PATH_NOT_FOUND;
        if (error) return WindowsErrorFromErrno(error);
        if (S_ISLNK(info.st_mode) && (!last || link == FinalLink::Follow)) {
            if (++hops > kMaxLinkHops) return ERROR_ACCESS_DENIED;
            if (DWORD failed = FollowLink(drives, walk, found, components)) return failed;
            continue;
        }
        if (last) {
            resolved.relative = walk.Relative(found);
            resolved.name = found;
            resolved.exists = true;
            resolved.info = info;
            resolved.folder = walk.TakeCurrent();
            return 0;
        }
        if (!S_ISDIR(info.st_mode)) return ERROR_PATH_NOT_FOUND;
        UniqueFd next(::openat(walk.Current(), found.c_str(), kFolderFlags));
        if (!next.Valid()) return ERROR_PATH_NOT_FOUND;  // changed since it was looked at
        walk.Enter(std::move(next), found);
    }
    return ERROR_PATH_NOT_FOUND;  // a link led back to the drives folder itself
}

// Resolves through the remembered folder of the path when there is one and it still opens without
// passing a link; false when the full walk must decide. On success key and last are taken into
// resolved (the kept folder's key and the name as given).
bool ResolveFromRememberedFolder(const DrivesFolder& drives, std::u16string& key, std::string& last, FinalLink link,
                                 FileMemo memo, ResolvedPath& resolved) {
    std::optional<RememberedFolder> folder = OpenRememberedFolder(drives, key, &last);
    if (!folder) return false;
    if (memo != FileMemo::MayUse) folder->known.reset();  // a name known missing is as exact as a look
    const auto finish = [&](std::string name) {
        resolved.name = std::move(name);
        resolved.relative = std::move(folder->relative);
        resolved.relative.append("/").append(resolved.name);
        resolved.folder = std::move(folder->fd);
        if (folder->kept) {
            resolved.keptFolder = std::move(key);
            resolved.givenName = std::move(last);
        }
        return true;
    };
    if (folder->known) {
        resolved.exists = true;
        resolved.infoRemembered = true;
        resolved.info = folder->known->info;
        return finish(std::move(folder->known->spelling));
    }
    std::string found;
    struct stat info {};
    const int error = folder->knownMissing ? ENOENT : MatchEntry(folder->fd->Get(), last, found, info);
    if (error && error != ENOENT) return false;
    if (!error && S_ISLNK(info.st_mode) && link == FinalLink::Follow) return false;
    if (error && folder->kept && IsRemovedFolder(folder->fd->Get())) {
        ForgetFolder(key);
        return false;
    }
    if (error && !folder->knownMissing) RememberMissingName(key, folder->fd, last);
    resolved.exists = !error;
    resolved.info = info;
    return finish(error ? last : std::move(found));
}

// The folded Windows path of the folder a walk reached after entering depth folders ("C:" for the
// drive's own).
std::u16string FolderKeyAtDepth(const std::u16string& folded, size_t depth) {
    size_t end = 2;
    for (size_t entered = 1; entered < depth && end != std::u16string::npos; ++entered) end = folded.find(u'\\', end + 1);
    return folded.substr(0, end);
}

// Whether a folder on the way of the path is missing, as the nearest remembered folder above the
// path's own folder (key) tells: it lacks the next name in any case. Such a path is not found (every
// name was already checked to be a valid one). False when that cannot be told without the walk.
bool MissingBelowRememberedFolder(const DrivesFolder& drives, const ResolvedPath& resolved, const std::u16string& key) {
    size_t end = key.size();
    while (end > 2) {
        end = key.rfind(u'\\', end - 1);
        if (end == std::u16string::npos || end < 2) return false;
        const std::u16string above = key.substr(0, end);
        if (!IsRememberedFolder(above)) continue;
        size_t nextEnd = resolved.windows.find(u'\\', end + 1);
        if (nextEnd == std::u16string::npos) nextEnd = resolved.windows.size();
        std::string next;
        if (HostName(std::u16string_view(resolved.windows).substr(end + 1, nextEnd - end - 1), next) != 0) return false;
        std::optional<RememberedFolder> folder = OpenRememberedFolder(drives, above, &next);
        if (!folder) return false;
        std::string found;
        struct stat info {};
        if (!folder->knownMissing && MatchEntry(folder->fd->Get(), next, found, info) != ENOENT) return false;
        if (IsRemovedFolder(folder->fd->Get())) {
            ForgetFolder(above);
            return false;
        }
        if (!folder->knownMissing) RememberMissingName(above, folder->fd, next);
        return true;
    }
    return false;
}

DWORD Resolve(LPCWSTR path, ResolvedPath& resolved, FinalLink link, MissingFolders missing, FileMemo memo) {
    if (!path || !*path) return ERROR_PATH_NOT_FOUND;
    resolved.windows = NormaliseWindowsPath(path);
    if (resolved.windows.empty()) return ERROR_PATH_NOT_FOUND;
    resolved.isDriveRoot = resolved.windows.size() == 3;
    const bool remembers = !resolved.isDriveRoot && missing == MissingFolders::Fail;
    resolved.folded = FoldedPath(resolved.windows);
    std::u16string key = remembers ? resolved.folded.substr(0, resolved.folded.rfind(u'\\')) : std::u16string();
    if (remembers) {
        // The folder's names passed when it was remembered under the same fold, so only the last
        // name needs its check here.
        const std::shared_ptr<const DrivesFolder> drives = CurrentDrives(false);
        const std::u16string_view lastName = std::u16string_view(resolved.windows).substr(resolved.windows.rfind(u'\\') + 1);
        std::string last;
        if (drives && HostName(lastName, last) == 0 && ResolveFromRememberedFolder(*drives, key, last, link, memo, resolved)) {
            return 0;
        }
    }
    std::deque<std::string> components;
    if (DWORD error = HostComponents(resolved.windows, components)) return error;
    if (remembers) {
        const std::shared_ptr<const DrivesFolder> drives = CurrentDrives(false);
        if (drives && MissingBelowRememberedFolder(*drives, resolved, key)) return ERROR_PATH_NOT_FOUND;
    }
    const std::shared_ptr<const DrivesFolder> drives = CurrentDrives(true);
    if (!drives) return ERROR_PATH_NOT_FOUND;
    Walk walk(drives->fd.Get());
    std::string parentRelative;
    WalkStop stop;
    if (DWORD error = WalkComponents(*drives, walk, std::move(components), link, missing, resolved, parentRelative, stop)) {
        // The folder that lacks the next name is remembered, so that the next look-up below it
        // starts there.
        if (remembers && error == ERROR_PATH_NOT_FOUND && stop.depth > 0) {
            RememberFolder(FolderKeyAtDepth(resolved.folded, stop.depth), stop.relative);
        }
        return error;
    }
    if (remembers && !parentRelative.empty()) RememberFolder(key, parentRelative);
    return 0;
}

}  // namespace

DWORD ResolvePath(LPCWSTR path, ResolvedPath& resolved, FinalLink link, Creation creation, FileMemo memo) {
    if (DWORD error = Resolve(path, resolved, link, MissingFolders::Fail, memo)) return error;
    if (creation == Creation::May && !resolved.exists) {
        // Another process may be creating the same name in another spelling: look again under the
        // machine's name lock, which every creator holds until its entry exists.
        resolved.nameLock = std::make_unique<ExclusiveFileLock>(RootFolder() + "/locks/names.lock");
        std::string found;
        if (MatchEntry(resolved.Folder(), resolved.name, found, resolved.info) == 0) {
            resolved.name = found;
            resolved.exists = true;
        }
    }
    return 0;
}

ReplacementsHeld::ReplacementsHeld(LockMode mode) : FileLock(RootFolder() + "/locks/replacements.lock", mode) {}

DWORD OpenRegularFile(const ResolvedPath& resolved, int flags, UniqueFd& fd, struct stat& info) {
    if (!resolved.exists) return ERROR_FILE_NOT_FOUND;
    if (!S_ISREG(resolved.info.st_mode)) return ERROR_ACCESS_DENIED;
    fd = UniqueFd(::openat(resolved.Folder(), resolved.Name(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) return WindowsErrorFromErrno(errno);
    if (fstat(fd.Get(), &info) != 0) return WindowsErrorFromErrno(errno);
    return S_ISREG(info.st_mode) ? 0 : ERROR_ACCESS_DENIED;
}

void RememberOpenedFile(const ResolvedPath& resolved, const struct stat& info) {
    if (resolved.keptFolder.empty()) return;
    RememberRegularFile(resolved.keptFolder, resolved.folder, resolved.givenName, KnownFile{resolved.name, info});
}

void ForgetOpenedFile(const ResolvedPath& resolved) {
    if (!resolved.keptFolder.empty()) ForgetRegularFile(resolved.keptFolder, resolved.givenName);
}

void RefreshEntry(ResolvedPath& resolved) {
    resolved.exists = fstatat(resolved.Folder(), resolved.Name(), &resolved.info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string HostPathOf(const ResolvedPath& resolved) {
    std::string path = RootFolder();
    return path.append("/drives/").append(resolved.relative);
}

std::string ThroughFolder(int folder, const std::string& name) {
    std::string path = "/proc/self/fd/";
    return path.append(std::to_string(folder)).append("/").append(name);
}

std::string HostPathForTools(const std::u16string& windowsPath) {
    ResolvedPath resolved;
    if (Resolve(windowsPath.c_str(), resolved, FinalLink::Keep, MissingFolders::Allow, FileMemo::Fresh)) return {};
    return HostPathOf(resolved);
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Normalises a full path ("." and ".." resolved, '/' read as '\'), keeping a trailing backslash.
// Returns the length written without terminator, or the size needed with terminator when the
// buffer is too small; 0 with ERROR_INVALID_NAME for relative and UNC paths.
DWORD GetFullPathNameW(LPCWSTR path, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
    if (filePart) *filePart = nullptr;
    if (!path || !*path) return FailWith<DWORD>(ERROR_INVALID_NAME, 0);
    std::u16string input(path);
    std::u16string full = NormaliseWindowsPath(input);
    if (full.empty()) return FailWith<DWORD>(ERROR_INVALID_NAME, 0);
    WCHAR last = input.back();
    bool trailing = (last == u'\\' || last == u'/') && full.back() != u'\\';
    if (trailing) full += u'\\';
    if (!buffer || size <= full.size()) return static_cast<DWORD>(full.size() + 1);
    tavl::WideCopyN(buffer, size, full.c_str());
    if (filePart && full.back() != u'\\') *filePart = buffer + full.rfind(u'\\') + 1;
    return static_cast<DWORD>(full.size());
}

}  // extern "C"
