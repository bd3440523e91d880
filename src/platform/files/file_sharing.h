// Share modes of open files, enforced between the handles of every process of one machine root.
#pragma once

#include "files/file_descriptor.h"
#include "platform/base/kernel32.h"

namespace tavl::platform {

// What a handle does with a file's data, for share checks (the FILE_SHARE_* bits of each use).
inline constexpr DWORD kUseRead = FILE_SHARE_READ;
inline constexpr DWORD kUseWrite = FILE_SHARE_WRITE;
inline constexpr DWORD kUseDelete = FILE_SHARE_DELETE;
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Claims the uses and share mode of the handle owning fd on the file behind it, for as long as fd
// stays open: 0, ERROR_SHARING_VIOLATION when they conflict with a handle open on the file in this
// process or another (its uses against this share mode, or these uses against its share mode), or
// the Windows error of a host refusal. A claim with no uses is always granted and claims nothing.
// Two claims made at the same time never both succeed when they conflict, and one of them does.
// Deleting or replacing a file claims deletion (kUseDelete, sharing everything) on a descriptor
// kept open until the file is gone.
DWORD ClaimShareAccess(int fd, DWORD uses, DWORD share);

// Whether a claim of these uses and share mode on the file behind fd would conflict with a handle
// open now; records nothing (for calls that use a file without holding a handle of it open).
bool ShareWouldConflict(int fd, DWORD uses, DWORD share);

// Marks the file behind fd as mapped for as long as fd stays open.
bool RecordMapping(int fd);
// True when another open description of the file has it mapped (it must not be cut short).
bool IsMappedElsewhere(int fd);

}  // namespace tavl::platform
