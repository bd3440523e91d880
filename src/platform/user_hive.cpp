// The hive file of HKEY_CURRENT_USER: one per emulated user, named for the user's SID.
#include "user_hive.h"

#include "machine_state.h"
#include "security_sid.h"

namespace tavl::platform::registry {
namespace {

// The process's user (as on Windows, a thread's impersonation does not change what
// HKEY_CURRENT_USER opens).
std::string UserPart() { return "HKCU-" + SidText(UserSid(Answers().user.name).data()); }

}  // namespace

std::string CurrentUserHiveFile() { return UserPart() + ".reg"; }

std::string CurrentUserHiveLock() { return "registry-" + UserPart() + ".lock"; }

}  // namespace tavl::platform::registry
