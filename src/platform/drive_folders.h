// The process's handle on the machine's drives: the open drives folder of the current root, and a
// memo of folders already resolved, reopened in one link-refusing host step on every use.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_descriptor.h"

namespace tavl::platform {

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

// The host path below the drives folder ("c/WINDOWS/system32") remembered for a folder's folded
// Windows path, when an earlier resolution reached it without passing a symbolic link.
std::optional<std::string> RememberedFolder(const std::u16string& foldedWindowsFolder);
void RememberFolder(const std::u16string& foldedWindowsFolder, const std::string& relative);
void ForgetFolder(const std::u16string& foldedWindowsFolder);

// Opens the folder at relative below drives (an O_PATH descriptor) in one host step that refuses
// symbolic links and ".." in every component (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS),
// or component by component with O_NOFOLLOW where the kernel lacks openat2. Invalid on failure.
UniqueFd OpenFolderBeneath(int drives, const std::string& relative);

}  // namespace tavl::platform
