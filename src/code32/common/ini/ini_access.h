// INI access through the profile calls with escaped section names and immediate flushing.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl {

// The longest section name passed on; a longer one is cut before escaping.
constexpr size_t kIniSectionChars = 260;
// The buffer a key\'s value is read into.
constexpr size_t kIniValueChars = 260;

// Replaces '[' and ']' by ',' in place, so printer names can serve as section names; returns text.
WCHAR* EscapeIniSectionName(WCHAR* text);
// The profile integer of section/key (escaped section); the default when the escape block cannot
// be allocated.
INT ReadIniInt(const WCHAR* section, const WCHAR* key, INT defaultValue, const WCHAR* file);
// The characters placed in buffer by the profile call (escaped section; a null key lists the
// section's keys). Without an escape block: at most capacity - 1 characters of the default, and
// the number placed.
DWORD ReadIniString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                    DWORD capacity, const WCHAR* file);
// The value as a profile write must be given it for a read to hand it back unchanged: a read drops
// the blanks around a value and one pair of quotes enclosing it, so a value that starts or ends with
// a blank or a quote is wrapped in double quotes. Other values come back as they are.
std::u16string QuoteIniValue(const WCHAR* value);
// Writes with the escaped section, then flushes that file's profile cache so other readers see
// the file on disk; the write's success. A null value deletes the key, a null key the section.
bool WriteIniString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file);
// WriteIniString that sets the file's last-write time back to what it was before the write.
bool WriteIniStringKeepTime(const WCHAR* section, const WCHAR* key, const WCHAR* value,
                            const WCHAR* file);

}  // namespace tavl
