// Registry access for the rest of the layer (the spooler): an owning key handle, typed reads and
// writes, and whole-tree operations that Win32's basic calls lack.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "registry/registry_hive.h"

namespace tavl::platform::registry {

// Owns an opened HKEY and closes it when it goes.
class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey();
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    HKEY Get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }
    // RegOpenKeyExW / RegCreateKeyExW of a path below parent; the registry result.
    LONG Open(HKEY parent, const std::u16string& path);
    LONG Create(HKEY parent, const std::u16string& path);
    void Reset();

private:
    HKEY key_ = nullptr;
};

// A value read whole in one step; ERROR_FILE_NOT_FOUND when missing.
LONG ReadValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<BYTE>& data);

// Runs reader over the key at path below parent as it is now, in one read of the hive (one
// consistent view, and one check of the hive's files for all the values read);
// ERROR_FILE_NOT_FOUND when there is no such key.
LONG ReadKeyAt(HKEY parent, const std::u16string& path, const std::function<LONG(const Key& key)>& reader);

// Typed values of a key read whole, as the Read... calls below give them.
std::u16string StringOf(const Key& key, std::u16string_view name);
std::vector<std::u16string> MultiStringOf(const Key& key, std::u16string_view name);
DWORD DwordOf(const Key& key, std::u16string_view name, DWORD fallback);

// Text values: the characters up to the first terminator (empty when missing or not text).
std::u16string ReadString(HKEY key, const std::u16string& name);
std::vector<std::u16string> ReadMultiString(HKEY key, const std::u16string& name);
DWORD ReadDword(HKEY key, const std::u16string& name, DWORD fallback);

// The UTF-16LE bytes of a text with its terminator, and of a multi-string with its two.
std::vector<BYTE> StringBytes(std::u16string_view text);
std::vector<BYTE> MultiStringBytes(const std::vector<std::u16string>& texts);

// Stores exactly these bytes (RegSetValueExW's terminator rule does not apply).
LONG WriteValue(HKEY key, const std::u16string& name, DWORD type, std::vector<BYTE> data);
LONG WriteString(HKEY key, const std::u16string& name, std::u16string_view text);
LONG WriteDword(HKEY key, const std::u16string& name, DWORD number);

// A value of a key made with it.
struct NewValue {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
};
// Creates the key at path below parent holding exactly the values, in one change of the hive: a
// process killed meanwhile leaves the key whole or absent. ERROR_ALREADY_EXISTS when it exists.
LONG CreateKeyWithValues(HKEY parent, const std::u16string& path, std::vector<NewValue> values);

// Deletes a key with all its subkeys; ERROR_FILE_NOT_FOUND when it does not exist.
LONG DeleteKeyTree(HKEY parent, const std::u16string& subKey);
// Renames a direct subkey, keeping everything below it; ERROR_ALREADY_EXISTS when the new name is
// taken by another key.
LONG RenameSubkey(HKEY parent, const std::u16string& from, const std::u16string& to);
// The same, with a text value of the renamed key set in the same change of the hive: a process
// killed meanwhile leaves both done or neither.
LONG RenameSubkeySettingString(HKEY parent, const std::u16string& from, const std::u16string& to,
                               const std::u16string& valueName, std::u16string_view text);

}  // namespace tavl::platform::registry
