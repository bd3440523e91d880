// The registry calls of advapi32 over the hives of the machine root.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "registry/registry_access.h"
#include "registry/registry_editor.h"
#include "registry/registry_handles.h"
#include "registry/registry_names.h"
#include "registry/registry_security.h"

namespace tavl::platform::registry {
namespace {

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// A subkey path is relative to its key: Windows refuses one that starts with a backslash.
bool StartsWithBackslash(LPCWSTR subKey) { return subKey && subKey[0] == u'\\'; }

// Hands a value's bytes to a caller: a null buffer asks the size, a short one gets ERROR_MORE_DATA
// with the size. The caller's size is read before the type is written, so one variable may serve
// for both.
LONG CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    const DWORD capacity = dataSize ? *dataSize : 0;
    if (type) *type = value.type;
    if (!dataSize) return ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>(value.data.size());
    LONG result = ERROR_SUCCESS;
    if (data && capacity < size) {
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

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The size a string value is stored with. As Windows does, a caller that left the terminator out
// of the size gets it stored too: when the data's last character is not a terminator and the
// character right after the given size is one, that character is stored with the data.
DWORD StoredSize(DWORD type, const BYTE* data, DWORD size) {
    if (!IsStringType(type) || size < 2) return size;
    auto unit = [data](size_t i) { return static_cast<unsigned>(data[2 * i] | (data[2 * i + 1] << 8)); };
    const size_t last = size / 2 - 1;
    return unit(last) != 0 && unit(last + 1) == 0 ? size + 2 : size;
}

// Addresses in the first 64 KiB are never valid data in a Windows process: reading them is refused
// with ERROR_NOACCESS, as Windows' probe of the caller's buffer refuses them.
constexpr uintptr_t kLowestDataAddress = 0x10000;

bool IsUnreadable(const BYTE* data) { return reinterpret_cast<uintptr_t>(data) < kLowestDataAddress; }

// The predefined root that a null or empty subkey of it opens as itself.
bool IsPredefinedRoot(HKEY key) { return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER; }

}  // namespace
}  // namespace tavl::platform::registry

using namespace tavl::platform::registry;

extern "C" {

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, ACCESS_MASK, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (IsPredefinedRoot(key) && (!subKey || !subKey[0])) {
        *result = key;  // the root itself: the predefined handle, which needs no closing
        return ERROR_SUCCESS;
    }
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

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, ACCESS_MASK access,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_BADKEY;
    *result = nullptr;
    if (StartsWithBackslash(subKey)) return ERROR_BAD_PATHNAME;
    std::optional<KeyLocation> location = ResolveKey(key);
    if (!location) return ERROR_INVALID_HANDLE;
    KeyPath target = JoinKeyPaths(location->path, SplitKeyPath(NameOf(subKey)));
    // Names past 255 characters and keys deeper than 512 levels cannot exist on Windows.
    if (!IsStorableKeyPath(target)) return ERROR_INVALID_PARAMETER;
    // Creating a key, or opening one for changes, needs the right to change the hive; opening an
    // existing key to read it does not.
    const LONG denied = CheckHiveWriteAccess(location->hive);
    if (denied != ERROR_SUCCESS && AsksToChange(access)) return denied;
    bool created = false;
    LONG status = ChangeHive(location->hive, [&](HiveEditor& editor) -> LONG {
        if (!editor.Find(location->path)) return ERROR_KEY_DELETED;
        if (denied != ERROR_SUCCESS && !editor.Find(target)) return denied;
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
        // As Windows reports a missing value: a size asked without a buffer is 0; the size of a
        // buffer given stays as it was.
        if (dataSize && !data) *dataSize = 0;
        return ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (dataSize > 0 && IsUnreadable(data)) return ERROR_NOACCESS;
    std::u16string name = NameOf(valueName);
    const DWORD stored = dataSize > 0 ? StoredSize(type, data, dataSize) : 0;
    return WriteValue(key, name, type, std::vector<BYTE>(data, data + stored));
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
    if (const LONG denied = CheckHiveWriteAccess(location->hive)) return denied;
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

// Keys have no class names, security descriptors of their own or write times here: the class is
// empty, and the descriptor's size and the write time are 0.
LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classChars, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyChars, LPDWORD maxClassChars, LPDWORD values, LPDWORD maxValueNameChars,
                         LPDWORD maxValueBytes, LPDWORD securityDescriptorBytes, FILETIME* lastWrite) {
    if (className && !classChars) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, [&](const Key& found) -> LONG {
        LONG status = ERROR_SUCCESS;
        if (className) {
            if (*classChars == 0) {
                status = ERROR_MORE_DATA;
            } else {
                className[0] = 0;
            }
        }
        if (classChars) *classChars = 0;
        size_t longestKey = 0;
        for (const auto& subkey : found.Subkeys()) longestKey = std::max(longestKey, subkey->Name().size());
        size_t longestName = 0;
        size_t largestData = 0;
        for (const Value& value : found.Values()) {
            longestName = std::max(longestName, value.name.size());
            largestData = std::max(largestData, value.data.size());
        }
        if (subKeys) *subKeys = static_cast<DWORD>(found.Subkeys().size());
        if (maxSubKeyChars) *maxSubKeyChars = static_cast<DWORD>(longestKey);
        if (maxClassChars) *maxClassChars = 0;
        if (values) *values = static_cast<DWORD>(found.Values().size());
        if (maxValueNameChars) *maxValueNameChars = static_cast<DWORD>(longestName);
        if (maxValueBytes) *maxValueBytes = static_cast<DWORD>(largestData);
        if (securityDescriptorBytes) *securityDescriptorBytes = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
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
