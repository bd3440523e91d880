// The value tests of install INI identity keys.
#include "common/install/install_text_checks.h"

#include <cstring>

#include "common/base/text_convert.h"

namespace tavl {

namespace {

// Room for the ANSI form of the longest key value read (33 characters, two bytes each).
constexpr int kAnsiBytes = 80;

bool AllBytes(const WCHAR* text, size_t maxBytes, bool (*accepted)(char)) {
    if (text == nullptr) return false;
    char ansi[kAnsiBytes];
    CopyWideToAnsi(ansi, text, kAnsiBytes);
    const size_t length = std::strlen(ansi);
    if (length == 0 || length > maxBytes) return false;
    for (size_t i = 0; i < length; ++i) {
        if (!accepted(ansi[i])) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsDigitsText(const WCHAR* text, size_t maxBytes) { return AllBytes(text, maxBytes, IsDigit); }

bool IsLettersAndDigitsText(const WCHAR* text, size_t maxBytes) {
    return AllBytes(text, maxBytes, IsLetterOrDigit);
}

bool FitsAnsiBytes(const WCHAR* text, size_t maxBytes) {
    if (text == nullptr) return false;
    char ansi[kAnsiBytes];
    CopyWideToAnsi(ansi, text, kAnsiBytes);
    return std::strlen(ansi) <= maxBytes;
}

}  // namespace tavl
