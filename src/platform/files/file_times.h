// Conversion between Windows FILETIME values (100 ns since 1601-01-01 UTC) and host timestamps.
#pragma once

#include <ctime>

#include "platform/base/win_types.h"

namespace tavl::platform {

FILETIME FileTimeFromHost(const timespec& time);
// False for a time the host cannot hold.
bool HostTimeFromFileTime(const FILETIME& time, timespec& host);
// A FILETIME passed to SetFileTime that means "leave this time alone" (0, or all bits set).
bool IsFileTimeLeftAlone(const FILETIME* time);

// The three times of a host entry: creation (the host's birth time, else its last change),
// last access and last write.
struct EntryTimes {
    FILETIME creation;
    FILETIME lastAccess;
    FILETIME lastWrite;
};
// Reads the times of the open descriptor fd (path null or empty), or of the entry path relative to
// the open folder fd (relative to the working folder when fd is -1; a symbolic link itself, not its
// target). False with errno set on failure.
bool ReadEntryTimes(int fd, const char* path, EntryTimes& times);

}  // namespace tavl::platform
