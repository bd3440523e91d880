// File operations on wide paths: existence, forced deletion, attributes, folders, copies, write
// times and exact reads and writes.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "platform/base/win_types.h"

namespace tavl {

// The file opens for reading (shared read, existing only); false for null or a file that cannot
// be opened so (for example one held open for writing elsewhere).
bool FileExists(const WCHAR* path);
// Sets the attributes to NORMAL, then deletes; false for null or when the attributes cannot be
// set; true otherwise, also when the deletion itself fails.
bool DeleteFileForced(const WCHAR* path);
// Deletes every match of a wildcard path (folder part + match, attributes reset first); true when
// the attributes of at least one match could be reset. A pattern without a backslash gives false.
bool DeleteFilesByPattern(const WCHAR* pattern);
// Clears FILE_ATTRIBUTE_READONLY when it is set; always true.
bool ClearReadOnly(const WCHAR* path);
// Creates the folder; true when created or already there; false for null or any other failure.
bool CreateFolder(const WCHAR* path);
// Copies, then sets the target's attributes to NORMAL and then ARCHIVE; true only when all three
// steps succeed; false for a null path.
bool CopyFileResetAttributes(const WCHAR* source, const WCHAR* target, bool failIfExists);
// Both files open (no access rights, shared read, existing only) and have equal last-write times.
bool HasSameWriteTime(const WCHAR* pathA, const WCHAR* pathB);
// Reads exactly count bytes, looping over short reads; count on success, -1 when a read fails or
// the file ends first.
int ReadFileExact(HANDLE file, void* buffer, DWORD count);
// Writes exactly count bytes, looping over short writes; count on success, -1 on failure.
int WriteFileExact(HANDLE file, const void* buffer, DWORD count);

// One piece of a file's new content.
struct FileChunk {
    const void* bytes;
    size_t length;
};
// Writes the chunks in order into temporaryPath (created anew beside path), flushes it and renames
// it over path, so a failure never leaves path half-written or lost; on failure the temporary file
// is removed and path keeps its old content. Where the user may write path but not delete it (a
// shared file another user made), the move is refused: path is then left as it was and
// *moveRefused set, for a caller that can replace the file whole another way (an INI file through
// the profile writer); the file is never rewritten in place here, as a reader or a killed writer
// would find it cut short. *createError receives the system error when the temporary file cannot be
// created or path cannot be replaced (a read-only file, for example), as creating path anew would
// have failed; else 0.
bool ReplaceFileContents(const WCHAR* path, const WCHAR* temporaryPath, std::initializer_list<FileChunk> chunks,
                         DWORD* createError = nullptr, bool* moveRefused = nullptr);

}  // namespace tavl
