// Checks shared by the calls that remove or replace a file entry.
#pragma once

#include <sys/stat.h>

#include "files/file_descriptor.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// Claims deletion of the regular file name of the open folder (ClaimShareAccess on a descriptor
// opened for it, left in claim): 0, or ERROR_SHARING_VIOLATION when a handle open on it does not
// share deletion. The caller keeps claim open until the file is gone or replaced, so no handle that
// refuses deletion opens it meanwhile. A file that cannot be opened claims nothing.
DWORD ClaimDeletion(int folder, const char* name, UniqueFd& claim);

// 0 when the entry name of the open folder (described by lstat info) may be removed now, else the
// Windows error: ERROR_ACCESS_DENIED for a folder or a read-only file, or the error of
// ClaimDeletion, whose claim the caller keeps until the removal is done.
DWORD CheckFileRemovable(int folder, const char* name, const struct stat& info, UniqueFd& claim);

}  // namespace tavl::platform
