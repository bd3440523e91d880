// The Windows attributes of files and folders, kept by the layer beside the host's own metadata.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/kernel32.h"

namespace tavl::platform {

// The attributes a file or folder can hold (FILE_ATTRIBUTE_NORMAL is their absence).
inline constexpr DWORD kStorableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                             FILE_ATTRIBUTE_TEMPORARY;

// The attributes as GetFileAttributesW reports them for the entry at host (described by info):
// DIRECTORY for folders, NORMAL for a file holding none. fd, when not -1, is an open descriptor
// of the entry and is read in place of the path. A file the layer never saw counts as ARCHIVE.
DWORD ReadAttributes(const std::string& host, int fd, const struct stat& info);

// Stores the storable bits of attributes for the entry; false with errno set on failure.
bool WriteAttributes(const std::string& host, int fd, const struct stat& info, DWORD attributes);

// Drops what the layer keeps for an entry about to be removed from the host.
void ForgetAttributes(const std::string& host, const struct stat& info);

}  // namespace tavl::platform
