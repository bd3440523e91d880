// Line-walking primitives over ANSI INI text.
#pragma once

#include <cstddef>

// Line-walking primitives over ANSI INI text: line starts, header lines and key lines, with no
// blanks skipped and names compared without regard to ASCII case. A null end means the text runs
// to its zero byte. With an end the text is every byte before it: a zero byte there (a damaged or
// zero-filled file) is one more byte of its line, which matches no name.

namespace tavl {

// The start of the line after the one at line: just past its LF, or the end of the text when none
// comes first. With an end it always advances while line is before end.
const char* NextIniLine(const char* line, const char* end);

// The line is "[" name "]" (anything may follow the ']').
bool IsIniHeaderLine(const char* line, const char* end, const char* name, size_t nameLength);

// The line is name "=" ...; returns the start of the value, or null.
const char* MatchIniKeyLine(const char* line, const char* end, const char* name, size_t nameLength);

// The length of the value at value: up to CR, LF, a zero byte or end.
size_t IniValueLength(const char* value, const char* end);

}  // namespace tavl
