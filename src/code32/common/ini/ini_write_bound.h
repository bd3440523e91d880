// Whether a key or section write keeps an INI file within kMaxIniFileBytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

enum class IniEncoding { Ansi, Utf16Le };

// What an INI file's bytes tell before any key is looked at: its encoding (UTF-16LE after its
// byte-order mark, else the 8-bit code page) and the bytes a profile rewrite adds to its lines not
// ended by CR LF: one character for a line ended by LF or CR alone, two for a last line without a
// line end (NUL characters that end the file are no line). One pass over the bytes.
struct IniFileText {
    IniEncoding encoding = IniEncoding::Ansi;
    size_t lineEndGrowth = 0;
};
IniFileText ReadIniFileText(std::string_view bytes);

// Whether setting key to value in section (a section name already escaped) leaves the file at most
// kMaxIniFileBytes long. A file far below the bound costs only its size. Near the bound the file is
// read: its growth is the new value's length less the present one's (a new key adds its whole line,
// a new section its header line too), in the file's encoding, plus what the profile writer adds
// when it rewrites lines ended by LF or CR alone with CR LF. What cannot be known is counted at its
// largest, so that the answer errs only towards false. On false the last error says why:
// kErrorFileTooLarge when the file would cross the bound (or has), else the read's error.
bool KeyWriteStaysWithinBound(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file);
// The same for replacing the keys of section (escaped) by lines ("key=value\0...\0\0", not empty):
// near the bound the growth is the new lines' bytes less those of the section's present lines (a
// section with none, or one that cannot be read whole, adds its header line too).
bool SectionWriteStaysWithinBound(const WCHAR* section, const WCHAR* lines, const WCHAR* file);

}  // namespace tavl
