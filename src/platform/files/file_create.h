// Making a new regular file for a handle, complete before any other handle can open it.
#pragma once

#include "files/file_descriptor.h"
#include "machine/file_paths.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// Creates the missing entry of path (resolved with Creation::May) as a regular file open for reading
// and writing, with its attributes, its security and the share claim of the handle creating it
// (uses and share, as ClaimShareAccess takes them) in place before the file appears under its name,
// so no other handle ever sees it without them. 0 with the descriptor, or the Windows error (the
// entry is not left behind).
DWORD CreateClaimedFile(const ResolvedPath& path, DWORD uses, DWORD share, DWORD attributes, UniqueFd& fd);

}  // namespace tavl::platform
