// Share modes of open files, enforced between the handles of every process of one machine root.
#pragma once

#include <mutex>

#include "file_descriptor.h"
#include "platform/kernel32.h"

namespace tavl::platform {

// What a handle does with a file's data, for share checks (the FILE_SHARE_* bits of each use).
inline constexpr DWORD kUseRead = FILE_SHARE_READ;
inline constexpr DWORD kUseWrite = FILE_SHARE_WRITE;
inline constexpr DWORD kUseDelete = FILE_SHARE_DELETE;
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Serialises share checks of the machine: held while a handle's uses are checked and recorded, or
// while a file is deleted or replaced, so that no other process slips in between.
class ShareGuard {
public:
    ShareGuard();
    ShareGuard(const ShareGuard&) = delete;
    ShareGuard& operator=(const ShareGuard&) = delete;
    ~ShareGuard();

    // True when opening the file behind fd for these uses with this share mode would conflict with
    // a handle already open on it (in this process or another). A handle with no uses never does.
    bool Conflicts(int fd, DWORD uses, DWORD share) const;
    // Records the uses and share mode of the handle owning fd; they last until fd is closed.
    // False with errno set when the host refuses the record.
    bool Record(int fd, DWORD uses, DWORD share) const;

private:
    std::unique_lock<std::mutex> thread_;  // the process's threads, one at a time
    int lockFile_ = -1;                    // the machine's lock file, flocked while held; -1 without
};

// Marks the file behind fd as mapped for as long as fd stays open.
bool RecordMapping(int fd);
// True when another open description of the file has it mapped (it must not be cut short).
bool IsMappedElsewhere(int fd);

}  // namespace tavl::platform
