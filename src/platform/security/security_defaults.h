// The security of entries the layer holds no descriptor for (made by the host, for example by the
// machine setup): what the machine gives its drive roots and users' profiles, and what the rest
// inherits from its folders.
#pragma once

#include <optional>
#include <string>

#include "files/file_attributes.h"
#include "machine/file_paths.h"
#include "security/security_stored.h"

namespace tavl::platform {

// The security that governs the existing entry (relative: its host path below the drives folder,
// "c/dir/name", which tells drive roots and profile folders; a folder open as an O_PATH descriptor
// is the entry {fd, "."}): its stored descriptor; else, for a drive root or a user's profile folder,
// the machine's default for it; else what it inherits from its folder (reached as ".." of the one
// below, never looked up by name again), with its folder's owner. Nothing when the entry does not
// exist. known, when given, is the entry's description already at hand; openedEntry, when not -1, is
// a descriptor of the entry itself, through which its own descriptor is read (the very file opened,
// and one call that walks no path).
std::optional<ObjectSecurity> EffectiveSecurity(EntryRef entry, const std::string& relative,
                                                const struct stat* known = nullptr, int openedEntry = -1);
std::optional<ObjectSecurity> EffectiveSecurity(const ResolvedPath& path, int openedEntry = -1);
// The security of the open folder holding the resolved entry (which need not exist).
std::optional<ObjectSecurity> EffectiveFolderSecurity(const ResolvedPath& path);

// The security a new entry at the resolved path gets when owner creates it: a profile folder gets
// its user's private default, anything else inherits from its folder.
ObjectSecurity NewObjectSecurity(const ResolvedPath& path, bool isFolder, const SidBytes& owner);

}  // namespace tavl::platform
