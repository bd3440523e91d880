// Resolution of the Windows paths given to the file calls into checked host paths.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace tavl::platform {

struct ResolvedPath {
    std::u16string windows;  // normalised: "C:\dir\name" (or "C:\" for a drive root)
    std::string host;        // host path of the entry
    std::string hostParent;  // host path of the folder holding it
    bool isDriveRoot = false;
};

// Resolves a full Windows path whose folder exists; 0 or the Windows error: ERROR_PATH_NOT_FOUND for
// a null, relative or unmappable path or a missing folder, ERROR_INVALID_NAME for characters
// Windows refuses in names, ERROR_ACCESS_DENIED when a symbolic link leads out of the machine's drives.
DWORD ResolvePath(LPCWSTR path, ResolvedPath& resolved);

// True when a name holds characters Windows refuses in file names (wildcards included).
bool HasInvalidNameCharacter(std::u16string_view name);

}  // namespace tavl::platform
