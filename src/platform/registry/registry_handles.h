// HKEY handles: the predefined roots and the keys opened by RegOpenKeyExW/RegCreateKeyExW.
#pragma once

#include <functional>
#include <optional>

#include "platform/base/win_types.h"
#include "registry/registry_hive.h"
#include "registry/registry_store.h"

namespace tavl::platform::registry {

// Where a handle points: a hive and the path of the key below the hive's root. An opened key is
// found again by its path on every call, so changes by other processes are seen; a key deleted
// meanwhile gives ERROR_KEY_DELETED.
struct KeyLocation {
    Hive hive;
    KeyPath path;
};

// The location behind HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER or an opened key; empty otherwise.
std::optional<KeyLocation> ResolveKey(HKEY key);

// A new handle for the key at the location.
HKEY OpenKeyHandle(KeyLocation location);

// Closes an opened key (the predefined roots need no closing); false for anything else.
bool CloseKeyHandle(HKEY key);

class HiveEditor;

// Runs reader over the key behind a handle as it is now: ERROR_INVALID_HANDLE for no key handle,
// ERROR_KEY_DELETED when the key is gone.
LONG ReadKey(HKEY handle, const std::function<LONG(const Key& key)>& reader);
// Runs change over the hive's editor and the path of the key behind a handle, under the hive's lock.
LONG ChangeKey(HKEY handle, const std::function<LONG(HiveEditor& editor, const KeyPath& key)>& change);

}  // namespace tavl::platform::registry
