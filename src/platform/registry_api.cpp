// The registry calls of advapi32 over the hives of the machine root.
#include <cstring>

#include "platform/kernel32.h"
#include "platform/advapi32.h"
#include "platform/wide_string.h"
#include "registry_handles.h"
#include "registry_text.h"

namespace tavl::platform::registry {
namespace {

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

bool StorablePath(const KeyPath& path) {
    for (const auto& part : path) {
        if (!IsStorableName(part)) return false;
    }
    return true;
}

// Runs reader over the key behind the handle as it is now.
LONG ReadKey(HKEY handle, const std::function<LONG(const Key& key)>& reader) {
    std::optional<KeyLocation> location = ResolveKey(handle);
    if (!location) return ERROR_INVALID_HANDLE;
    return ReadHive(location->hive, [&](const Key& root) -> LONG {
        const Key* key = root.Find(location->path);
        return key ? reader(*key) : ERROR_KEY_DELETED;
    });
}

// Runs change over the key behind the handle under the machine's registry lock.
LONG ChangeKey(HKEY handle, const std::function<LONG(Key& key, bool& changed)>& change) {
    std::optional<KeyLocation> location = ResolveKey(handle);
    if (!location) return ERROR_INVALID_HANDLE;
    return ChangeHive(location->hive, [&](Key& root, bool& changed) -> LONG {
        Key* key = root.Find(location->path);
        return key ? change(*key, changed) : ERROR_KEY_DELETED;
    });
}

// Hands a value's bytes to a caller: a null buffer asks the size, a short one gets ERROR_MORE_DATA
// with the size.
LONG CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    if (type) *type = value.type;
    if (!dataSize) return ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>(value.data.size());
    LONG result = ERROR_SUCCESS;
    if (data && *dataSize < size) {
        result = ERROR_MORE_DATA;
    } else if (data && size > 0) {
        std::memcpy(data, value.data.data(), size);
    }
    *dataSize = size;
    return result;
}

// Copies a name into a caller's buffer of *chars characters (terminator included); *chars becomes
// the length. ERROR_MORE_DATA when it does not fit.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
    if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *chars) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace tavl::platform::registry

using namespace tavl::platform::registry;

extern "C" {

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, ACCESS_MASK, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath wanted = SplitKeyPath(NameOf(subKey));
    LONG status = ReadHive(location->hive, [&](const Key& root) -> LONG {
        const Key* found = root.Find(location->path);
        if (!found) return ERROR_KEY_DELETED;
        for (const auto& part : wanted) {
            found = found->FindSubkey(part);
            if (!found) return ERROR_FILE_NOT_FOUND;
            location->path.push_back(found->Name());  // the stored spelling
        }
        return ERROR_SUCCESS;
    });
    if (status == ERROR_SUCCESS) *result = OpenKeyHandle(std::move(*location));
    return status;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, ACCESS_MASK,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath wanted = SplitKeyPath(NameOf(subKey));
    if (!StorablePath(wanted)) return ERROR_INVALID_PARAMETER;
    bool createdAny = false;
    LONG status = ChangeHive(location->hive, [&](Key& root, bool& changed) -> LONG {
        Key* found = root.Find(location->path);
        if (!found) return ERROR_KEY_DELETED;
        for (const auto& part : wanted) {
            bool created = false;
            found = &found->AddSubkey(part, &created);
            createdAny = createdAny || created;
            location->path.push_back(found->Name());
        }
        changed = createdAny;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    if (disposition) *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = OpenKeyHandle(std::move(*location));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
    std::u16string name = NameOf(valueName);
    return ReadKey(key, [&](const Key& found) -> LONG {
        const Value* value = found.FindValue(name);
        return value ? CopyData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize > 0) return ERROR_INVALID_PARAMETER;
    std::u16string name = NameOf(valueName);
    if (!IsStorableName(name)) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + (data ? dataSize : 0));
    return ChangeKey(key, [&](Key& found, bool& changed) -> LONG {
        found.SetValue(name, type, std::move(bytes));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::u16string name = NameOf(valueName);
    return ChangeKey(key, [&](Key& found, bool& changed) -> LONG {
        changed = found.RemoveValue(name);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    KeyPath wanted = SplitKeyPath(subKey);
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath target = location->path;
    target.insert(target.end(), wanted.begin(), wanted.end());
    // A hive's root cannot be deleted.
    if (target.empty()) return ERROR_ACCESS_DENIED;
    return ChangeHive(location->hive, [&](Key& root, bool& changed) -> LONG {
        if (!root.Find(location->path)) return ERROR_KEY_DELETED;
        const Key* doomed = root.Find(target);
        if (!doomed) return ERROR_FILE_NOT_FOUND;
        if (!doomed->Subkeys().empty()) return ERROR_ACCESS_DENIED;
        KeyPath parent(target.begin(), target.end() - 1);
        changed = root.Find(parent)->DetachSubkey(target.back()) != nullptr;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR className,
                      LPDWORD classChars, FILETIME* lastWrite) {
    if (!name || !nameChars) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, [&](const Key& found) -> LONG {
        if (index >= found.Subkeys().size()) return ERROR_NO_MORE_ITEMS;
        LONG status = CopyName(found.Subkeys()[index]->Name(), name, nameChars);
        if (status != ERROR_SUCCESS) return status;
        // Keys have no class names here, and no write times are kept.
        if (className && classChars && *classChars > 0) className[0] = 0;
        if (classChars) *classChars = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize) {
    if (!name || !nameChars || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, [&](const Key& found) -> LONG {
        if (index >= found.Values().size()) return ERROR_NO_MORE_ITEMS;
        const Value& value = found.Values()[index];
        LONG status = CopyName(value.name, name, nameChars);
        return status == ERROR_SUCCESS ? CopyData(value, type, data, dataSize) : status;
    });
}

LSTATUS RegCloseKey(HKEY key) { return CloseKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

}  // extern "C"
