// INI access through the profile calls with escaped section names and immediate flushing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace tavl {

// The longest section name passed on; a longer one is cut before escaping.
constexpr size_t kIniSectionChars = 260;
// The largest INI file read or rewritten whole. The shared settings INI, which every user may write,
// holds about 0.8 KB a printer (165 KB with 205 printers): 8 MiB leaves room for some 10,000
// printers, while a file grown far past it (62 MB made every user's Printing Preferences take
// 287 MB and a second) is refused instead of read.
constexpr size_t kMaxIniFileBytes = 8u << 20;
// The system error of a file refused for its size (ERROR_FILE_TOO_LARGE).
constexpr DWORD kErrorFileTooLarge = 223;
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
// the file on disk; the write's success. A null value deletes the key, a null key the section. A key
// set that would make the file larger than kMaxIniFileBytes fails (last error kErrorFileTooLarge)
// and leaves the file as it was; deletes are never refused.
bool WriteIniString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file);
// Replaces the keys of the section (its name passed as it is: callers escape printer names) by the
// lines ("key=value\0...\0\0"; none: the section goes), then flushes that file's profile cache;
// the write's success. A write that would make the file larger than kMaxIniFileBytes fails (last
// error kErrorFileTooLarge) and leaves the file as it was; a section's removal is never refused.
bool WriteWholeIniSection(const WCHAR* file, const WCHAR* section, const WCHAR* lines);
// Lets the profile calls put back what a writer killed half-way through a write of the file left,
// as each profile call does before it reads the file: for readers that read or copy the file's
// bytes themselves. Nothing happens for a missing file or one larger than kMaxIniFileBytes.
void SettleIniFile(const WCHAR* file);
// The size of an existing file in bytes; false when it cannot be opened or its size read.
bool ReadFileSize(const WCHAR* file, uint64_t* size);
// WriteIniString that sets the file's last-write time back to what it was before the write.
bool WriteIniStringKeepTime(const WCHAR* section, const WCHAR* key, const WCHAR* value,
                            const WCHAR* file);

}  // namespace tavl
