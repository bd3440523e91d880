// The registry calls of advapi32 over the hives of the machine root.
#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "registry/registry_access.h"
#include "registry/registry_editor.h"
#include "registry/registry_handles.h"
#include "registry/registry_names.h"

namespace tavl::platform::registry {
namespace {

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// A subkey path is relative to its key: Windows refuses one that starts with a backslash.
bool StartsWithBackslash(LPCWSTR subKey) { return subKey && subKey[0] == u'\\'; }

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
// the length. ERROR_MORE_DATA, with the buffer and *chars left alone, when it does not fit.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
    if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *chars) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The size a string value is stored with. A caller that left the terminator out of the size of a
// string it did terminate gets the terminator stored too, as Windows stores it: when the data holds
// no terminator and the character right after it is one. The data holding no terminator means the
// caller's string runs at least to its end, so that character is still the caller's.
DWORD StoredSize(DWORD type, const BYTE* data, DWORD size) {
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size < 2 || size % 2 != 0) return size;
    auto unit = [data](size_t i) { return static_cast<unsigned>(data[2 * i] | (data[2 * i + 1] << 8)); };
    size_t count = size / 2;
    for (size_t i = 0; i < count; ++i) {
        if (unit(i) == 0) return size;
    }
    return unit(count) == 0 ? size + 2 : size;
}

}  // namespace
}  // namespace tavl::platform::registry

using namespace tavl::platform::registry;

extern "C" {

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, ACCESS_MASK, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (StartsWithBackslash(subKey)) return ERROR_BAD_PATHNAME;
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
    if (StartsWithBackslash(subKey)) return ERROR_BAD_PATHNAME;
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath target = JoinKeyPaths(location->path, SplitKeyPath(NameOf(subKey)));
    // Names past 255 characters and keys deeper than 512 levels cannot exist on Windows.
    if (!IsStorableKeyPath(target)) return ERROR_INVALID_PARAMETER;
    bool created = false;
    LONG status = ChangeHive(location->hive, [&](HiveEditor& editor) -> LONG {
        if (!editor.Find(location->path)) return ERROR_KEY_DELETED;
        created = editor.CreateKey(target);
        // The handle names the key by its stored spelling.
        const Key* found = &editor.Root();
        location->path.clear();
        for (const auto& part : target) {
            found = found->FindSubkey(part);
            if (!found) return ERROR_CANTWRITE;
            location->path.push_back(found->Name());
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = OpenKeyHandle(std::move(*location));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
    std::u16string name = NameOf(valueName);
    return ReadKey(key, [&](const Key& found) -> LONG {
        if (const Value* value = found.FindValue(name)) return CopyData(*value, type, data, dataSize);
        if (dataSize) *dataSize = 0;  // as Windows reports a missing value
        return ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize > 0) return ERROR_INVALID_PARAMETER;
    std::u16string name = NameOf(valueName);
    return WriteValue(key, name, type, std::vector<BYTE>(data, data + (data ? StoredSize(type, data, dataSize) : 0)));
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::u16string name = NameOf(valueName);
    return ChangeKey(key, [&](HiveEditor& editor, const KeyPath& path) -> LONG {
        return editor.DeleteValue(path, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    if (StartsWithBackslash(subKey)) return ERROR_BAD_PATHNAME;
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath target = JoinKeyPaths(location->path, SplitKeyPath(subKey));
    // A hive's root cannot be deleted.
    if (target.empty()) return ERROR_ACCESS_DENIED;
    return ChangeHive(location->hive, [&](HiveEditor& editor) -> LONG {
        if (!editor.Find(location->path)) return ERROR_KEY_DELETED;
        const Key* doomed = editor.Find(target);
        if (!doomed) return ERROR_FILE_NOT_FOUND;
        if (!doomed->Subkeys().empty()) return ERROR_ACCESS_DENIED;
        editor.DeleteKeyTree(target);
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
        if (status == ERROR_SUCCESS) return CopyData(value, type, data, dataSize);
        // A name that does not fit: no name and no data are copied, but the type and the size of
        // the data are reported, so the caller learns what to allocate for it.
        CopyData(value, type, nullptr, dataSize);
        return status;
    });
}

LSTATUS RegFlushKey(HKEY key) {
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    return FlushHive(location->hive);
}

LSTATUS RegCloseKey(HKEY key) { return CloseKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

}  // extern "C"
