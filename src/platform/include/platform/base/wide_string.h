// Wide-string (UTF-16) helpers of the platform layer, shared by the layer and the system. glibc's
// wchar_t functions are never used for WCHAR text.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

WINAPI_EXPORT size_t WideLength(const WCHAR* text);
// Copies at most capacity - 1 characters and always terminates (nothing for capacity 0); returns
// the number of characters copied.
WINAPI_EXPORT size_t WideCopyN(WCHAR* destination, size_t capacity, const WCHAR* source);
// Appends within capacity (the whole buffer), always terminated; returns the new length.
WINAPI_EXPORT size_t WideAppend(WCHAR* destination, size_t capacity, const WCHAR* source);
WINAPI_EXPORT int WideCompare(const WCHAR* a, const WCHAR* b);
// The one case fold of every name compared without regard to case (files, registry keys and
// values, INI sections and keys, printer names, resource and class names): each character of the
// Basic Multilingual Plane becomes the representative of its simple case pairs (Cyrillic, Greek,
// Latin Extended, ... not only Latin-1), which is the upper-case letter of a pair ("σ", "ς" and "Σ"
// all fold to "Σ"; the Kelvin sign to "K"). Characters with no single-character pair stay as they
// are ("ß" has none upward, so it matches "ẞ" but not "SS").
WINAPI_EXPORT WCHAR WideFoldCase(WCHAR c);
// Comparisons and equality through WideFoldCase; ordering is that of the folded characters.
WINAPI_EXPORT int WideCompareNoCase(const WCHAR* a, const WCHAR* b);
WINAPI_EXPORT int WideCompareNoCaseN(const WCHAR* a, const WCHAR* b, size_t count);
// The same as WideFoldCase.
WINAPI_EXPORT WCHAR WideToUpper(WCHAR c);
// ASCII and Latin-1 only (drive letters and fixed ASCII names); never used for comparisons.
WINAPI_EXPORT WCHAR WideToLower(WCHAR c);
WINAPI_EXPORT const WCHAR* WideFindChar(const WCHAR* text, WCHAR c);
WINAPI_EXPORT const WCHAR* WideFindLastChar(const WCHAR* text, WCHAR c);
WINAPI_EXPORT bool WideEqualsNoCase(std::u16string_view a, std::u16string_view b);

// UTF-8 <-> UTF-16 for host paths, tool output and tests (unpaired surrogates become U+FFFD).
WINAPI_EXPORT std::u16string WideFromUtf8(std::string_view text);
WINAPI_EXPORT std::string Utf8FromWide(std::u16string_view text);

// printf-style formatting into a wide buffer of capacity characters, always terminated, cut to fit.
// Forms: %d %i %u %x %X %c %s %S %% with flags '-' '0', width and precision; the 'l' and 'h'
// modifiers keep Windows' 32-bit long (an argument for %ld is read as a 32-bit int). %s takes a
// WCHAR string. Returns the number of characters written (without the terminator).
WINAPI_EXPORT int FormatWide(WCHAR* buffer, size_t capacity, const WCHAR* format, ...);
WINAPI_EXPORT int FormatWideV(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args);

}  // namespace tavl
