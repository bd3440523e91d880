// Whether a key or section write keeps an INI file within kMaxIniFileBytes.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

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
