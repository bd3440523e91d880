// The in-memory INI buffer of settings files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

// The in-memory INI buffer: a whole settings file read once and searched key by key from a
// remembered position, and a section built in memory and written into its file in one rewrite.

namespace tavl {

struct PrinterContext;

// A whole INI file's ANSI bytes followed by one zero byte.
using IniBuffer = char;

// Reads the file at a full path (second character ':') into a new buffer; a missing file is created
// and gives an empty buffer. A write of the file a killed writer left unfinished is put back first
// (SettleIniFile), and the file is read sharing only reading, so no write changes it meanwhile (an
// open refused by a write under way is tried again, a bounded number of times). Null on a bad path, a failed read, a file over maxBytes (its size taken
// through the handle that reads it, so a file grown or swapped meanwhile is never read past it) or
// no memory. *failure (when given) is then why: the open's system error code (ERROR_PATH_NOT_FOUND for
// a missing folder, ERROR_SHARING_VIOLATION for a file another program holds), kErrorFileTooLarge, the
// read's error code, ERROR_NOT_ENOUGH_MEMORY, or ERROR_INVALID_NAME for a bad path; NO_ERROR on success.
IniBuffer* LoadIniBuffer(const WCHAR* path, size_t maxBytes = SIZE_MAX, DWORD* failure = nullptr);
// Releases a buffer of LoadIniBuffer; always true.
bool FreeIniBuffer(IniBuffer* buffer);

// The section text (just past the header line) of the first "[section]" header, or null.
const char* FindIniBufferSection(const WCHAR* section, const IniBuffer* buffer);

// Reads key's value from sectionText, starting at *position (a line start found by an earlier read,
// 0 at first) and wrapping once to the start of the section; a found key moves *position to the
// next line. At most capacity - 1 characters are placed in out, always terminated; an absent key
// places the default. Returns the number of characters placed.
uint16_t ReadIniBufferString(const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                             size_t capacity, const char* sectionText, uint32_t* position);
// The key's value as a decimal number (leading blanks and a sign allowed, stops at the first
// non-digit); the default when the key is absent or its value is empty.
int32_t ReadIniBufferInt(const WCHAR* key, int32_t defaultValue, const char* sectionText,
                         uint32_t* position);

// Appends "[section]" CR LF (ANSI) at *position in output of capacity bytes and advances
// *position; an empty name appends nothing. False for a null argument or when the text and a zero
// byte behind it would not fit (nothing is written then).
bool AppendIniBufferSection(uint32_t* position, const WCHAR* section, char* output, size_t capacity);
// Appends key "=" value CR LF the same way; an empty key appends nothing, a null or empty value
// writes "key=".
bool AppendIniBufferKey(uint32_t* position, const WCHAR* key, const WCHAR* value, char* output,
                        size_t capacity);

// Rewrites the file as newText (length bytes) followed by the old file without its old copy of
// the section. Only a missing file (or folder) counts as empty; the old file is read as
// LoadIniBuffer reads it, and one larger than kMaxIniFileBytes is left alone (load status
// ERROR_FILE_TOO_LARGE), as is a new content that would be larger. The new content is written to a file beside the old one, named as long as
// the file's own path, and renamed over it, so a failed write leaves the old file intact. Where the
// user may write the file but not delete it, the section is replaced through the profile writer
// instead (the old file's other lines kept where they are), which also puts the new version in
// place whole or not at all. A file that cannot be created or replaced (a missing folder, a
// read-only file) records the system error with SetLoadStatus. True when the file holds the new
// content.
bool ReplaceIniFileSection(PrinterContext* context, const WCHAR* path, const WCHAR* section,
                           const char* newText, size_t length);

}  // namespace tavl
