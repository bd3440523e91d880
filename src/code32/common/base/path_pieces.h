// The pieces of a wide path: file-name part, extension, and extension replacement.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// A path is full when its second character is ':' (a drive letter).
bool IsFullPath(const WCHAR* path);
// The position after the last backslash; the whole path when it has none; null for null.
const WCHAR* FindFileNamePart(const WCHAR* path);
WCHAR* FindFileNamePart(WCHAR* path);
// In the file-name part, the position after its last '.' with the extension's length in *length;
// the start of the file-name part with length 0 when it has no '.'; the path itself with length 0
// when the file-name part is empty. Null for null.
const WCHAR* FindFileExtension(const WCHAR* path, int* length);
// The file name has a stem (text before the first '.') of at least one character and an
// extension of 1 to 3 characters.
bool HasShortExtension(const WCHAR* path);
// Copies path into destination (a 260-character path buffer; it may be path itself) with the text
// at FindFileExtension's position replaced by extension. False for a null argument, an empty path
// or a result that would not fit the buffer (destination untouched then).
bool ReplaceFileExtension(WCHAR* destination, const WCHAR* path, const WCHAR* extension);
// The quality settings file beside a settings file: the extension replaced by "tsq".
bool MakeQualityFilePath(WCHAR* destination, const WCHAR* path);

}  // namespace tavl
