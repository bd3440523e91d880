// Which hive file HKEY_CURRENT_USER is for the process's emulated user: every user has a hive of
// their own, named for the user's SID as Windows names the users' hives under HKEY_USERS.
#pragma once

#include <string>

namespace tavl::platform::registry {

// "HKCU-S-1-5-21-a-b-c-1000": the hive is <root>/registry/<stem>.reg, its log <stem>.log and its
// writers' lock <root>/locks/registry-<stem>.lock.
std::string CurrentUserHiveStem();

}  // namespace tavl::platform::registry
