// The process's handle on the machine's drives: the open drives folder of the current root, and a
// memo of folders already resolved, kept open while no folder on their way is moved or removed.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_descriptor.h"

namespace tavl::platform {

// How the resolver opens each folder of a walk: a path handle that never follows a link.
inline constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The open drives folder (<root>/drives) of the current machine root, and the host spellings of
// its path (as given and with links resolved) that absolute symbolic links may name.
struct DrivesFolder {
    UniqueFd fd;
    std::vector<std::string> hostPrefixes;
};

// The drives folder of the current root, opened once per root; with checkRemoved opened again when
// the folder it holds was removed (a new machine made at the same host path). Null when there is
// no root or it has no drives folder.
std::shared_ptr<const DrivesFolder> CurrentDrives(bool checkRemoved);

// An open folder, shared by the calls using it; closed when the last one lets it go.
using SharedFd = std::shared_ptr<const UniqueFd>;

// A regular file found in a kept folder: its spelling there and its description when it was found.
struct KnownFile {
    std::string spelling;
    struct stat info {};
};

// A remembered folder: its host path below the drives folder ("c/WINDOWS/system32") and the folder
// open. kept tells that the descriptor was kept from an earlier call: it names the folder that is
// at that path now unless the folder was removed meanwhile (a removed folder is empty, so only an
// entry found missing in it needs IsRemovedFolder).
struct RememberedFolder {
    std::string relative;
    SharedFd fd;
    bool kept = false;
    // The regular file an earlier call found under the name asked for while the folder was kept,
    // when nothing was made or moved into the folder since (the only ways a name comes to lead to
    // another file). Its description may be older than the file's present one, and a removal since
    // is not told.
    std::optional<KnownFile> known;
    // No entry of the folder, in any case, was named as asked when an earlier call looked while the
    // folder was kept, and nothing was made or moved into the folder since (which is also how an
    // entry would come to be named so). A removal of the folder since is not told.
    bool knownMissing = false;
};

// The folder remembered for a folder's folded Windows path, when an earlier resolution reached it
// without passing a symbolic link, open; nothing when there is none or it no longer opens without
// passing one (it is then forgotten). A folder is opened in one link-refusing host step and kept
// open while the host reports no folder on its path moved or removed; where the host cannot tell,
// it is opened afresh on every use. With knownName, the regular file known under that name, or that
// no entry is named so, is told.
std::optional<RememberedFolder> OpenRememberedFolder(const DrivesFolder& drives, const std::u16string& foldedWindowsFolder,
                                                     const std::string* knownName = nullptr);
void RememberFolder(const std::u16string& foldedWindowsFolder, const std::string& relative);

// Remembers the regular file name led to in the folder kept open as fd (nothing while fd is not the
// folder's kept descriptor, or for another type of entry).
void RememberRegularFile(const std::u16string& foldedWindowsFolder, const SharedFd& fd, const std::string& name,
                         const KnownFile& file);
void ForgetRegularFile(const std::u16string& foldedWindowsFolder, const std::string& name);
// Remembers that no entry of the folder kept open as fd is named name in any case (nothing while fd
// is not the folder's kept descriptor).
void RememberMissingName(const std::u16string& foldedWindowsFolder, const SharedFd& fd, const std::string& name);
// Whether a folder is remembered for the folded Windows path (no host step).
bool IsRememberedFolder(const std::u16string& foldedWindowsFolder);
void ForgetFolder(const std::u16string& foldedWindowsFolder);
// True when the folder open as fd was removed.
bool IsRemovedFolder(int fd);

// Opens the folder at relative below drives (an O_PATH descriptor) in one host step that refuses
// symbolic links and ".." in every component (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS),
// or component by component with O_NOFOLLOW where the kernel lacks openat2. Invalid on failure.
UniqueFd OpenFolderBeneath(int drives, const std::string& relative);

}  // namespace tavl::platform
