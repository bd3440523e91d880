// The Windows attributes of files and folders, kept by the layer beside the host's own metadata.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/base/kernel32.h"

namespace tavl::platform {

// The attributes a file or folder can hold (FILE_ATTRIBUTE_NORMAL is their absence).
inline constexpr DWORD kStorableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                             FILE_ATTRIBUTE_TEMPORARY;

// An entry the layer acts on: an open descriptor of the entry itself (name null), or the entry
// name of the open folder fd (a symbolic link there is the link itself).
struct EntryRef {
    int fd;
    const char* name = nullptr;
};

// The attributes as GetFileAttributesW reports them for the entry (described by info): DIRECTORY
// for folders, NORMAL for a file holding none. A file the layer never saw counts as ARCHIVE.
DWORD ReadAttributes(EntryRef entry, const struct stat& info);

// Stores the storable bits of attributes for the entry; false with errno set on failure.
bool WriteAttributes(EntryRef entry, const struct stat& info, DWORD attributes);

// Drops what the layer keeps for an entry about to be removed from the host.
void ForgetAttributes(const struct stat& info);

}  // namespace tavl::platform
