// The hive file of HKEY_CURRENT_USER: one per emulated user, named for the user's SID.
#include "registry/user_hive.h"

#include "machine/machine_state.h"
#include "security/security_sid.h"

namespace tavl::platform::registry {

// The process's user (as on Windows, a thread's impersonation does not change what
// HKEY_CURRENT_USER opens).
std::string CurrentUserHiveStem() { return "HKCU-" + SidText(UserSid(Answers().user.name).data()); }

}  // namespace tavl::platform::registry
