// A dialog's controls by id: their text and their text read and written as numbers.
#include <limits>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Finds a dialog's control by id and gets or sets its text, with the number functions built on
// top. SetDlgItemInt formats the value and hands it to SetDlgItemTextW. GetDlgItemInt fetches the
// text, lets ParseNumber check its form, and then checks the range for the asked signedness. A
// missing control gives 0 or FALSE.
bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// The decimal number of a text with optional blanks around it and, when allowed, a leading '-'.
std::optional<int64_t> ParseNumber(std::u16string_view text, bool isSigned) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (isSigned && at < text.size() && text[at] == u'-') {
        negative = true;
        ++at;
    }
    const size_t digitsStart = at;
    int64_t value = 0;
    // One past the largest UINT, 4294967296. Checking after each digit keeps value below
    // 42949672970, so the int64_t cannot overflow however long the text is.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<UINT>::max()} + 1;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        if (value > kLimit) return std::nullopt;
    }
    // Refuses an empty text, blanks alone and a lone '-'. " 12 " is accepted, while "- 5" and
    // "12a" are not.
    if (at == digitsStart) return std::nullopt;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at != text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace
}  // namespace tavl::platform

extern "C" {

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    return SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    // Emptied first, so a missing control leaves an empty string in the buffer.
    if (buffer && maxCount > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    return static_cast<UINT>(GetWindowTextW(control, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 11 units and a terminator.
    WCHAR text[16];
    if (isSigned) {
        tavl::FormatWide(text, 16, u"%d", static_cast<int>(value));
    } else {
        tavl::FormatWide(text, 16, u"%u", value);
    }
    return SetDlgItemTextW(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // 0 is also a valid number, so only this flag tells a failure from a real 0.
    if (translated) *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    const int length = GetWindowTextLengthW(control);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    // Cuts off the terminator's unit, which ParseNumber would refuse as a trailing character.
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    std::optional<int64_t> number = tavl::platform::ParseNumber(text, isSigned != FALSE);
    // "3000000000" fits unsigned but not signed.
    const bool fits = number && (isSigned ? *number >= std::numeric_limits<INT>::min() &&
                                                *number <= std::numeric_limits<INT>::max()
                                          : *number <= std::numeric_limits<UINT>::max());
    if (!fits) return 0;
    if (translated) *translated = TRUE;
    // A signed -1 comes back as 4294967295, which the caller converts to int.
    return static_cast<UINT>(static_cast<int64_t>(*number));
}

}  // extern "C"
