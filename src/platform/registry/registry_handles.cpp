// HKEY handles: the predefined roots and opened keys, kept in the process's handle table.
#include "registry/registry_handles.h"

#include "kernel/handle_table.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "registry/registry_editor.h"
#include "registry/registry_security.h"

namespace tavl::platform::registry {
namespace {

// Turns HKEY values into places in a hive and runs callbacks on the keys found there. A handle
// holds a hive and a path but no Key pointer, so ReadKey and ChangeKey resolve the handle and then
// look the path up again inside the store's callback. The predefined roots are matched by value
// against a fixed table and are not looked up in the handle table.
class RegistryKey : public KernelObject {
public:
    explicit RegistryKey(KeyLocation location) : location_(std::move(location)) {}
    const KeyLocation& Location() const { return location_; }

private:
    KeyLocation location_;
};

struct PredefinedKey {
    HKEY key;
    Hive hive;
};

const PredefinedKey kPredefinedKeys[] = {
    {HKEY_LOCAL_MACHINE, Hive::LocalMachine},
    {HKEY_CURRENT_USER, Hive::CurrentUser},
};

}  // namespace

// A predefined root gives an empty path, for which Key::Find returns the hive's root itself.
std::optional<KeyLocation> ResolveKey(HKEY key) {
    for (const PredefinedKey& predefined : kPredefinedKeys) {
        if (predefined.key == key) return KeyLocation{predefined.hive, {}};
    }
    if (auto opened = LookupHandle<RegistryKey>(reinterpret_cast<HANDLE>(key))) return opened->Location();
    return std::nullopt;
}

HKEY OpenKeyHandle(KeyLocation location) {
    return reinterpret_cast<HKEY>(RegisterHandle(std::make_shared<RegistryKey>(std::move(location))));
}

bool CloseKeyHandle(HKEY key) {
    for (const PredefinedKey& predefined : kPredefinedKeys) {
        if (predefined.key == key) return true;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(key);
    // The typed look-up comes first so that a handle of another object kind is refused instead of
    // being unregistered here.
    return LookupHandle<RegistryKey>(handle) && UnregisterHandle(handle);
}

LONG ReadKey(HKEY handle, const std::function<LONG(const Key& key)>& reader) {
    std::optional<KeyLocation> location = ResolveKey(handle);
    if (!location) return ERROR_INVALID_HANDLE;
    return ReadHive(location->hive, [&](const Key& root) -> LONG {
        const Key* key = root.Find(location->path);
        return key ? reader(*key) : ERROR_KEY_DELETED;
    });
}

LONG ChangeKey(HKEY handle, const std::function<LONG(HiveEditor& editor, const KeyPath& key)>& change) {
    std::optional<KeyLocation> location = ResolveKey(handle);
    if (!location) return ERROR_INVALID_HANDLE;
    // Checked before ChangeHive, so a refused caller gets the error without the change being
    // started. Any nonzero code counts as a refusal.
    if (const LONG denied = CheckHiveWriteAccess(location->hive)) return denied;
    return ChangeHive(location->hive, [&](HiveEditor& editor) -> LONG {
        return editor.Find(location->path) ? change(editor, location->path) : ERROR_KEY_DELETED;
    });
}

}  // namespace tavl::platform::registry
