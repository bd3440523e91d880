// Helpers of the registry tests: UTF-16 bytes, an owning HKEY, and value calls with exact bytes.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win32.h"

namespace tavl::test::registry {

using Bytes = std::vector<BYTE>;

inline Bytes Utf16(std::u16string_view text, bool terminated = true) {
    Bytes bytes;
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns an HKEY for the length of a test.
class Key {
public:
    Key() = default;
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

inline LONG Create(HKEY parent, const char16_t* path, Key& key, DWORD* disposition = nullptr) {
    return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key.Out(), disposition);
}

// Sets a value to exactly these bytes. The bytes are passed with a character after them that is
// not a terminator, so that a string stored without its terminator stays so.
inline LONG Set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
    Bytes passed = data;
    passed.insert(passed.end(), {'x', 0, 0, 0});
    return RegSetValueExW(key, name, 0, type, passed.data(), static_cast<DWORD>(data.size()));
}

// Reads a value whole; ERROR_SUCCESS and its type and bytes, or the error.
inline LONG Query(HKEY key, const char16_t* name, DWORD& type, Bytes& data) {
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data.assign(size, 0xcc);
    return RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
}

}  // namespace tavl::test::registry
