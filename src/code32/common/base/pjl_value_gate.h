// The one test of outside text on its way into a quoted PJL value or a PJL line, shared by the
// renderer's job header and the application library's job commands.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tavl {

// Whether a character (a byte or a UTF-16 unit) would close a quoted PJL value or end its line:
// the double quote, C0 controls (CR and LF among them) and DEL.
constexpr bool BreaksPjlLine(uint32_t character) { return character < 0x20 || character == '"' || character == 0x7F; }

// Whether ANSI text holds such a byte.
inline bool HoldsPjlLineBreak(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return BreaksPjlLine(static_cast<unsigned char>(c)); });
}

}  // namespace tavl
