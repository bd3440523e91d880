// File operations on wide paths: existence, forced deletion, attributes, folders, copies, write
// times and exact reads and writes.
#include "common/files/file_ops.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// Wraps the Win32 file calls on wide paths so that callers get a plain bool or byte count.
// Existence and write-time checks share one opener, whose handle closes itself when it goes out of
// scope. Deletions reset the attributes first, because DeleteFileW refuses a read-only file.
// Replacing a file's content runs the chunks through the exact-write loop into a temporary file
// and only then renames that over the real one.
FileHandle OpenExisting(const WCHAR* path, DWORD access) {
    return FileHandle(
        CreateFileW(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool ReadWriteTime(const WCHAR* path, FILETIME* time) {
    // Access 0 is enough to query the times, so a file whose content may not be read can still be
    // compared.
    const FileHandle file = OpenExisting(path, 0);
    return file && GetFileTime(file.Get(), nullptr, nullptr, time);
}

}  // namespace

bool FileExists(const WCHAR* path) { return path && OpenExisting(path, GENERIC_READ).IsValid(); }

bool DeleteFileForced(const WCHAR* path) {
    if (!path || !SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL)) return false;
    DeleteFileW(path);
    return true;
}

bool DeleteFilesByPattern(const WCHAR* pattern) {
    if (!pattern) return false;
    WCHAR path[kPathChars] = {};
    WideCopyN(path, kPathChars, pattern);
    // Points into the local copy, so the loop can cut path back to its folder and leave the
    // caller's pattern unchanged.
    WCHAR* const lastBackslash = const_cast<WCHAR*>(WideFindLastChar(path, u'\\'));
    if (!lastBackslash) return false;
    WIN32_FIND_DATAW entry{};
    const FindHandle find(FindFirstFileW(path, &entry));
    if (!find) return false;
    bool anyReset = false;
    do {
        if (WideCompare(entry.cFileName, u".") == 0 || WideCompare(entry.cFileName, u"..") == 0)
            continue;
        // Drops the pattern or the previous match: "C:\a\*.tmp" becomes "C:\a\", then
        // "C:\a\x.tmp". The search already holds its own pattern.
        lastBackslash[1] = 0;
        const size_t folderLength = static_cast<size_t>(lastBackslash + 1 - path);
        // At equality there would be no room for the terminating null, and a shortened name could
        // denote a different file.
        if (folderLength + WideLength(entry.cFileName) >= kPathChars) continue;  // does not fit
        WideAppend(path, kPathChars, entry.cFileName);
        if (SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL)) {
            anyReset = true;
            DeleteFileW(path);
        }
    } while (FindNextFileW(find.Get(), &entry));
    return anyReset;
}

bool ClearReadOnly(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // look read-only.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return true;
}

bool CreateFolder(const WCHAR* path) {
    if (!path) return false;
    return CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CopyFileResetAttributes(const WCHAR* source, const WCHAR* target, bool failIfExists) {
    if (!source || !target) return false;
    // CopyFileW carries the source's attributes over, so a read-only source would otherwise leave
    // a read-only target.
    return CopyFileW(source, target, failIfExists ? TRUE : FALSE) &&
           SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL) &&
           SetFileAttributesW(target, FILE_ATTRIBUTE_ARCHIVE);
}

bool HasSameWriteTime(const WCHAR* pathA, const WCHAR* pathB) {
    if (!pathA || !pathB) return false;
    FILETIME a{};
    FILETIME b{};
    return ReadWriteTime(pathA, &a) && ReadWriteTime(pathB, &b) &&
           a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

int ReadFileExact(HANDLE file, void* buffer, DWORD count) {
    auto* bytes = static_cast<BYTE*>(buffer);
    DWORD total = 0;
    while (total < count) {
        DWORD done = 0;
        // A successful read of 0 bytes means end of file; without that test the loop would never
        // finish.
        if (!ReadFile(file, bytes + total, count - total, &done, nullptr) || done == 0) return -1;
        total += done;
    }
    return static_cast<int>(count);
}

int WriteFileExact(HANDLE file, const void* buffer, DWORD count) {
    const auto* bytes = static_cast<const BYTE*>(buffer);
    DWORD total = 0;
    while (total < count) {
        DWORD done = 0;
        if (!WriteFile(file, bytes + total, count - total, &done, nullptr) || done == 0) return -1;
        total += done;
    }
    return static_cast<int>(count);
}

namespace {

// Writes the chunks in order into file and flushes it.
bool WriteChunks(HANDLE file, std::initializer_list<FileChunk> chunks) {
    for (const FileChunk& chunk : chunks) {
        if (chunk.length == 0) continue;
        // Where size_t has 64 bits, the cast would cut a length of 0x100000005 to 5.
        if (chunk.length > 0xFFFFFFFFu || WriteFileExact(file, chunk.bytes, static_cast<DWORD>(chunk.length)) < 0)
            return false;
    }
    return FlushFileBuffers(file) != FALSE;
}

}  // namespace

bool ReplaceFileContents(const WCHAR* path, const WCHAR* temporaryPath, std::initializer_list<FileChunk> chunks,
                         DWORD* createError, bool* moveRefused) {
    if (createError) *createError = 0;
    if (moveRefused) *moveRefused = false;
    if (!path || !temporaryPath) return false;
    // Declared outside the block because the block's end closes the handle; opened with no
    // sharing, the file could be neither deleted nor renamed before that.
    bool written = false;
    {
        FileHandle target(CreateFileW(temporaryPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target) {
            if (createError) *createError = GetLastError();
            return false;
        }
        written = WriteChunks(target.Get(), chunks);
    }
    if (!written) {
        // createError stays 0 here, so a failed write is reported by the false result alone.
        DeleteFileW(temporaryPath);
        return false;
    }
    // Without MOVEFILE_COPY_ALLOWED the move fails across volumes, so temporaryPath must be on the
    // same volume as path.
    if (MoveFileExW(temporaryPath, path, MOVEFILE_REPLACE_EXISTING)) return true;
    // Saved before DeleteFileW, which may overwrite the last error.
    const DWORD error = GetLastError();
    DeleteFileW(temporaryPath);
    // Replacing needs the right to delete path.
    if (moveRefused) *moveRefused = error == ERROR_ACCESS_DENIED;
    if (createError) *createError = error;
    return false;
}

}  // namespace tavl
