// What a process of the machine is given at its start by the process that created it, as host
// environment variables: the machine root, the user it runs as (the creator's process user, as a
// new process takes its creator's primary token) and its current folder.
#pragma once

#include <string>

namespace tavl::platform {

inline constexpr char kRootVariable[] = "TAVL_MACHINE_ROOT";
inline constexpr char kUserVariable[] = "TAVL_MACHINE_USER";
inline constexpr char kAdministratorVariable[] = "TAVL_MACHINE_USER_ADMINISTRATOR";
inline constexpr char kFolderVariable[] = "TAVL_CURRENT_DIRECTORY";

// The process's current folder (a normalised Windows path): the one it was started in, else the
// system folder.
std::u16string CurrentFolder();

}  // namespace tavl::platform
