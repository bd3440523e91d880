// The registry hives of the machine root, shared by every process of the machine: each access sees
// the latest file, and each change is written under the machine's registry lock.
#pragma once

#include <functional>
#include <string>

#include "registry_hive.h"

namespace tavl::platform::registry {

enum class Hive { LocalMachine, CurrentUser };

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
std::u16string HiveName(Hive hive);

// Runs reader over the hive as it is now on disk (re-read when another process changed the file).
// A missing file is an empty hive. The result is the reader's.
LONG ReadHive(Hive hive, const std::function<LONG(const Key& root)>& reader);

// Runs change over the latest hive under an exclusive lock of the machine; when it returns
// ERROR_SUCCESS and set changed, the hive is written back (to a temporary file renamed over the
// hive, so readers never see half a file). ERROR_CANTWRITE when there is no machine root or the
// file cannot be written.
LONG ChangeHive(Hive hive, const std::function<LONG(Key& root, bool& changed)>& change);

}  // namespace tavl::platform::registry
