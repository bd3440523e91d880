// Registry access for the rest of the layer: owning key handles, typed values, tree operations.
#include "registry/registry_access.h"

#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "registry/registry_editor.h"
#include "registry/registry_handles.h"
#include "registry/registry_names.h"

namespace tavl::platform::registry {

ScopedKey::~ScopedKey() { Reset(); }

void ScopedKey::Reset() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
}

LONG ScopedKey::Open(HKEY parent, const std::u16string& path) {
    Reset();
    return RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key_);
}

LONG ScopedKey::Create(HKEY parent, const std::u16string& path) {
    Reset();
    return RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key_, nullptr);
}

LONG ReadValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<BYTE>& data) {
    return ReadKey(key, [&](const Key& found) -> LONG {
        const Value* value = found.FindValue(name);
        if (!value) return ERROR_FILE_NOT_FOUND;
        type = value->type;
        data = value->data;
        return ERROR_SUCCESS;
    });
}

LONG ReadKeyAt(HKEY parent, const std::u16string& path, const std::function<LONG(const Key& key)>& reader) {
    const KeyPath parts = SplitKeyPath(path);
    return ReadKey(parent, [&](const Key& top) -> LONG {
        const Key* found = top.Find(parts);
        return found ? reader(*found) : ERROR_FILE_NOT_FOUND;
    });
}

namespace {

std::u16string CharactersOf(const std::vector<BYTE>& data) {
    std::u16string text(data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The value when it is stored as text; null otherwise.
const Value* TextValue(const Key& key, std::u16string_view name) {
    const Value* value = key.FindValue(name);
    return value && IsText(value->type) ? value : nullptr;
}

}  // namespace

std::u16string StringOf(const Key& key, std::u16string_view name) {
    const Value* value = TextValue(key, name);
    if (!value) return {};
    std::u16string text = CharactersOf(value->data);
    text.resize(std::min(text.find(u'\0'), text.size()));
    return text;
}

std::vector<std::u16string> MultiStringOf(const Key& key, std::u16string_view name) {
    std::vector<std::u16string> texts;
    const Value* value = TextValue(key, name);
    if (!value) return texts;
    const std::u16string all = CharactersOf(value->data);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u'\0', start);
        if (end == std::u16string::npos) end = all.size();
        if (end == start) break;  // the empty string that ends the list
        texts.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

DWORD DwordOf(const Key& key, std::u16string_view name, DWORD fallback) {
    const Value* value = key.FindValue(name);
    if (!value || value->type != REG_DWORD || value->data.size() != 4) return fallback;
    const std::vector<BYTE>& data = value->data;
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
}

namespace {

// One typed read of a value through a key handle.
template <typename Result, typename Read>
Result ReadThroughHandle(HKEY key, Result fallback, Read read) {
    Result result = fallback;
    ReadKey(key, [&](const Key& found) -> LONG {
        result = read(found);
        return ERROR_SUCCESS;
    });
    return result;
}

}  // namespace

std::u16string ReadString(HKEY key, const std::u16string& name) {
    return ReadThroughHandle(key, std::u16string(), [&](const Key& found) { return StringOf(found, name); });
}

std::vector<std::u16string> ReadMultiString(HKEY key, const std::u16string& name) {
    return ReadThroughHandle(key, std::vector<std::u16string>(), [&](const Key& found) { return MultiStringOf(found, name); });
}

DWORD ReadDword(HKEY key, const std::u16string& name, DWORD fallback) {
    return ReadThroughHandle(key, fallback, [&](const Key& found) { return DwordOf(found, name, fallback); });
}

std::vector<BYTE> StringBytes(std::u16string_view text) {
    std::vector<BYTE> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::vector<BYTE> MultiStringBytes(const std::vector<std::u16string>& texts) {
    std::vector<BYTE> bytes;
    for (const auto& text : texts) {
        std::vector<BYTE> one = StringBytes(text);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

LONG WriteValue(HKEY key, const std::u16string& name, DWORD type, std::vector<BYTE> data) {
    if (!IsStorableValueName(name)) return ERROR_INVALID_PARAMETER;
    return ChangeKey(key, [&](HiveEditor& editor, const KeyPath& path) -> LONG {
        editor.SetValue(path, name, type, std::move(data));
        return ERROR_SUCCESS;
    });
}

LONG WriteString(HKEY key, const std::u16string& name, std::u16string_view text) {
    return WriteValue(key, name, REG_SZ, StringBytes(text));
}

LONG WriteDword(HKEY key, const std::u16string& name, DWORD number) {
    return WriteValue(key, name, REG_DWORD,
                      {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                       static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)});
}

LONG CreateKeyWithValues(HKEY parent, const std::u16string& path, std::vector<NewValue> values) {
    const KeyPath relative = SplitKeyPath(path);
    if (relative.empty()) return ERROR_INVALID_PARAMETER;
    for (const std::u16string& name : relative) {
        if (!IsStorableKeyName(name)) return ERROR_INVALID_PARAMETER;
    }
    for (const NewValue& value : values) {
        if (!IsStorableValueName(value.name)) return ERROR_INVALID_PARAMETER;
    }
    return ChangeKey(parent, [&](HiveEditor& editor, const KeyPath& key) -> LONG {
        const KeyPath created = JoinKeyPaths(key, relative);
        if (editor.Find(created)) return ERROR_ALREADY_EXISTS;
        editor.CreateKey(created);
        for (NewValue& value : values) editor.SetValue(created, value.name, value.type, std::move(value.data));
        return ERROR_SUCCESS;
    });
}

LONG DeleteKeyTree(HKEY parent, const std::u16string& subKey) {
    KeyPath path = SplitKeyPath(subKey);
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return ChangeKey(parent, [&](HiveEditor& editor, const KeyPath& key) -> LONG {
        return editor.DeleteKeyTree(JoinKeyPaths(key, path)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

namespace {

// Renames the subkey from of key to to in the editor's changes, and then sets the value when one is
// named.
LONG RenameInEditor(HiveEditor& editor, const KeyPath& key, const std::u16string& from, const std::u16string& to,
                    const std::u16string* valueName, std::u16string_view text) {
    const Key* holder = editor.Find(key);
    const Key* source = holder->FindSubkey(from);
    if (!source) return ERROR_FILE_NOT_FOUND;
    const Key* existing = holder->FindSubkey(to);
    if (existing && existing != source) return ERROR_ALREADY_EXISTS;
    if (!editor.RenameKey(JoinKeyPaths(key, {from}), to)) return ERROR_FILE_NOT_FOUND;
    if (valueName) editor.SetValue(JoinKeyPaths(key, {to}), *valueName, REG_SZ, StringBytes(text));
    return ERROR_SUCCESS;
}

}  // namespace

LONG RenameSubkey(HKEY parent, const std::u16string& from, const std::u16string& to) {
    if (!IsStorableKeyName(from) || !IsStorableKeyName(to)) return ERROR_INVALID_PARAMETER;
    return ChangeKey(parent, [&](HiveEditor& editor, const KeyPath& key) -> LONG {
        return RenameInEditor(editor, key, from, to, nullptr, {});
    });
}

LONG RenameSubkeySettingString(HKEY parent, const std::u16string& from, const std::u16string& to,
                               const std::u16string& valueName, std::u16string_view text) {
    if (!IsStorableKeyName(from) || !IsStorableKeyName(to) || !IsStorableValueName(valueName)) {
        return ERROR_INVALID_PARAMETER;
    }
    return ChangeKey(parent, [&](HiveEditor& editor, const KeyPath& key) -> LONG {
        return RenameInEditor(editor, key, from, to, &valueName, text);
    });
}

}  // namespace tavl::platform::registry
