// How a new file or folder inherits its security from its folder, as Windows derives it.
#pragma once

#include "security/security_stored.h"

namespace tavl::platform {

// The security of a new entry owned by owner inside a folder with the given security:
// - a file takes the folder's object-inherit entries; a folder takes its container-inherit
//   entries (which keep propagating unless marked no-propagate) and carries object-inherit-only
//   entries on, inherit-only, for the files below it;
// - entries for CREATOR OWNER apply to the new entry's owner (a folder also keeps the CREATOR
//   OWNER entry, inherit-only, for its own children);
// - without any inheritable entry (or under a null DACL) the entry gets the token's default:
//   full control for its owner and for the administrators.
ObjectSecurity InheritSecurity(const ObjectSecurity& folder, bool isFolder, const SidBytes& owner);

}  // namespace tavl::platform
