// Who may change a hive, as Windows' default registry access lists have it: HKEY_LOCAL_MACHINE is
// read by every user and changed only by the administrators and the system (the spooler acting as
// itself); a user's HKEY_CURRENT_USER is that user's own (and the administrators' and the
// system's).
#pragma once

#include "platform/base/win_types.h"
#include "registry/registry_store.h"

namespace tavl::platform::registry {

// ERROR_SUCCESS when the calling thread's user (its impersonation, else the process's user) may
// create keys, set and delete values and delete keys in the hive; ERROR_ACCESS_DENIED otherwise.
// Every call that changes a hive asks it before it changes anything.
LONG CheckHiveWriteAccess(Hive hive);

// Whether an access mask asks for a right that changes a key (set values, create subkeys, delete,
// change the access list or the owner), as RegCreateKeyExW of an existing key checks it.
bool AsksToChange(ACCESS_MASK access);

}  // namespace tavl::platform::registry
