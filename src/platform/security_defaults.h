// The security of entries the layer holds no descriptor for (made by the host, for example by the
// machine setup): what the machine gives its drive roots and users' profiles, and what the rest
// inherits from its folders.
#pragma once

#include <optional>
#include <string>

#include "security_stored.h"

namespace tavl::platform {

// The security that governs the existing entry at host (fd, when not -1, an open descriptor of
// it): its stored descriptor; else, for a drive root or a user's profile folder, the machine's
// default for it; else what it inherits from its folder, with its folder's owner. Nothing when
// the entry does not exist.
std::optional<ObjectSecurity> EffectiveSecurity(const std::string& host, int fd = -1);

// The security a new entry at host gets when owner creates it: a profile folder gets its user's
// private default, anything else inherits from its folder.
ObjectSecurity NewObjectSecurity(const std::string& host, bool isFolder, const SidBytes& owner);

}  // namespace tavl::platform
