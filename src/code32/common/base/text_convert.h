// Conversions between wide text and ANSI text, bounded byte copies and line walking.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

// Converts ANSI text (system code page) with its terminator into at most count characters; a count
// of 0 or less means the text's length plus one. The last character of the count is always 0.
// Returns destination.
WCHAR* CopyAnsiToWide(WCHAR* destination, const char* text, int count);
// Zero-fills size bytes of destination, then converts the wide text with its terminator into the
// ANSI code page within size bytes (0 or less means the wide length plus one); a text that does
// not fit is cut before a whole character so that the last byte stays 0. Returns destination.
char* CopyWideToAnsi(char* destination, const WCHAR* text, int size);
// The length of the longest start of the ANSI text (system code page) that ends after a whole
// character and takes at most maxBytes bytes: a double-byte character that would cross the bound is
// left out whole (a lead byte that ends the text counts as one byte).
size_t WholeAnsiCharactersLength(std::string_view ansi, size_t maxBytes);
// Copies up to n bytes, stopping at the text's terminator, and zero-fills the rest of the n bytes;
// a text of n bytes or more leaves the destination unterminated. Returns destination.
char* CopyAnsiN(char* destination, const char* text, size_t n);
// The position just past the next line feed, or just past the terminator when the text ends
// first; *count (when given) receives the bytes passed, the line feed or terminator included.
const char* SkipTextLine(const char* text, int* count);
// "BatchInstallDone": section and key marking a finished batch install in an INI file.
const WCHAR* GetBatchInstallDoneKey();

}  // namespace tavl
