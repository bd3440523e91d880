// Conversions between wide text and ANSI text, bounded byte copies and line walking.
#include "common/base/text_convert.h"

#include <cstring>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

WCHAR* CopyAnsiToWide(WCHAR* destination, const char* text, int count) {
    if (!destination || !text) return destination;
    if (count <= 0) count = static_cast<int>(std::strlen(text)) + 1;
    // Converted whole first, so a text that does not fit is cut rather than lost.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::u16string wide(needed > 0 ? static_cast<size_t>(needed) : 1, u'\0');
    if (needed <= 0 || MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed) <= 0)
        wide.assign(1, u'\0');
    WideCopyN(destination, static_cast<size_t>(count), wide.c_str());
    destination[count - 1] = 0;
    return destination;
}

char* CopyWideToAnsi(char* destination, const WCHAR* text, int size) {
    if (!destination) return destination;
    if (!text) {
        if (size > 0) std::memset(destination, 0, static_cast<size_t>(size));
        return destination;
    }
    if (size <= 0) size = static_cast<int>(WideLength(text)) + 1;
    std::memset(destination, 0, static_cast<size_t>(size));
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return destination;
    std::string ansi(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), needed, nullptr, nullptr) <= 0)
        return destination;
    // Whole characters only: a double-byte character that does not fit is left out entirely.
    const size_t length = WholeAnsiCharactersLength(ansi.c_str(), static_cast<size_t>(size) - 1);
    std::memcpy(destination, ansi.data(), length);
    return destination;
}

size_t WholeAnsiCharactersLength(std::string_view ansi, size_t maxBytes) {
    const UINT codePage = GetACP();
    size_t length = 0;
    while (length < ansi.size()) {
        const bool pair = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(ansi[length])) && length + 1 < ansi.size();
        const size_t step = pair ? 2 : 1;
        if (length + step > maxBytes) break;
        length += step;
    }
    return length;
}

char* CopyAnsiN(char* destination, const char* text, size_t n) {
    if (!destination) return destination;
    size_t i = 0;
    for (; text && i < n && text[i] != '\0'; ++i) destination[i] = text[i];
    for (; i < n; ++i) destination[i] = '\0';
    return destination;
}

const char* SkipTextLine(const char* text, int* count) {
    if (!text) {
        if (count) *count = 0;
        return text;
    }
    const char* position = text;
    while (*position != '\0' && *position != '\n') ++position;
    ++position;  // past the line feed or the terminator
    if (count) *count = static_cast<int>(position - text);
    return position;
}

const WCHAR* GetBatchInstallDoneKey() { return u"BatchInstallDone"; }

}  // namespace tavl
