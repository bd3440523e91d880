// The access decisions a process made for existing files it opened, so that opening an unchanged
// file again by the same path, as the same user, costs no security read: a decision is kept for the
// path as named (folded), the file's device, inode and change time (a change of the file's own
// security, or a new link to it, changes that), the user, the access and creation mode asked for,
// and the machine's security generation (which any change that could alter what folders pass on
// counts, and which names the machine root). Any of them differing sends the open the whole way.
// Only grants are kept.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/base/win_types.h"
#include "security/security_generation.h"

namespace tavl::platform {

struct AccessKey {
    std::u16string path;  // the normalised Windows path, folded
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    DWORD access = 0;
    DWORD creation = 0;
};
// foldedPath: the normalised Windows path, folded (ResolvedPath::folded).
AccessKey AccessKeyOf(const std::u16string& foldedPath, const struct stat& entry, DWORD access, DWORD creation);

// Whether the access was granted for the key under this generation to the calling thread's user.
bool AccessRemembered(const AccessKey& key, const SecurityGeneration& generation);
// Keeps a grant made for the key under this generation (read before the check was made).
void RememberAccess(const AccessKey& key, const SecurityGeneration& generation);

// Whether two descriptions are of one version of one file (device, inode, change time).
bool SameFileVersion(const struct stat& a, const struct stat& b);

}  // namespace tavl::platform
