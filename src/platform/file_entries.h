// Checks shared by the calls that remove or replace a file entry.
#pragma once

#include <sys/stat.h>

#include "file_sharing.h"
#include "platform/win_types.h"

namespace tavl::platform {

// 0 when the entry name of the open folder (described by lstat info) may be removed now, else the
// Windows error: ERROR_ACCESS_DENIED for a folder or a read-only file, ERROR_SHARING_VIOLATION
// when a handle open on it does not share deletion. The caller holds guard until the removal is
// done.
DWORD CheckFileRemovable(int folder, const char* name, const struct stat& info, const ShareGuard& guard);

}  // namespace tavl::platform
