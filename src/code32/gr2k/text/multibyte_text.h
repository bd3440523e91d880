// The renderer's Unicode-to-multibyte encoder for every name it sends to the printer, in the
// printer's encoding (common/base/printer_encoding): ASCII as it is, the characters of the code
// table that are single bytes in Shift-JIS, everything else in Shift-JIS (code page 932) on every
// machine, whatever the machine's ANSI code page; a character Shift-JIS lacks becomes "?".
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/base/printer_encoding.h"
#include "platform/base/win_types.h"

namespace tavl::gr {

// The character-set number every caller passes as the mode.
inline constexpr DWORD kShiftJisMode = 128;

// Encodes byteLength bytes of UTF-16 text into out (room for byteLength bytes: at most two bytes
// per unit); the number of bytes written, without a terminator.
int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD mode);

// The number of UTF-16 units before the terminator.
size_t WideLength(const WCHAR* text);

}  // namespace tavl::gr
