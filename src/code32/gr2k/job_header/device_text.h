// Wide text as the device's bytes: the ANSI code page of the system.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/win_types.h"

namespace tavl::gr {

// Encodes byteLength bytes of UTF-16 text into the system's ANSI code page and returns the bytes
// written (at most byteLength: one or two bytes per unit); no terminator is written. The mode is
// the character set callers name (128) and selects nothing else.
int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD mode);

// A terminated wide text (null: empty) in the ANSI code page, cut to at most maxBytes bytes
// before a whole character.
std::string AnsiText(const WCHAR* text, size_t maxBytes);

}  // namespace tavl::gr
