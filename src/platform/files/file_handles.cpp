// File handles: CreateFileW and the calls that read, write, position, size and time an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "files/file_errors.h"
#include "files/file_object.h"
#include "files/file_sharing.h"
#include "files/file_times.h"
#include "machine/file_paths.h"
#include "platform/base/kernel32.h"

using namespace tavl::platform;

namespace {

// A file handle that holds a right, or null with the Windows error set.
std::shared_ptr<FileObject> FileWithRight(HANDLE handle, DWORD right) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (file && !file->Has(right)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// Runs a host read or write until count bytes moved or the host reports the end; the bytes moved,
// or -1 with errno set.
template <typename Transfer>
ssize_t TransferAll(Transfer transfer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t moved = transfer(done, count - done);
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) return -1;
        if (moved == 0) break;
        done += static_cast<size_t>(moved);
    }
    return static_cast<ssize_t>(done);
}

// Reports a 64-bit quantity the Windows way: the low half returned, the high half through high;
// a low half equal to the failure value is told apart from failure by NO_ERROR.
DWORD SplitResult(uint64_t value, LPDWORD high) {
    if (high) *high = static_cast<DWORD>(value >> 32);
    DWORD low = static_cast<DWORD>(value & 0xFFFFFFFFu);
    if (low == 0xFFFFFFFFu) SetLastError(NO_ERROR);
    return low;
}

// How often an open looks its name up again when the file it found was replaced or deleted
// meanwhile, and after how many such look-ups it holds the machine's replacements back: from then
// on only a deletion can come between, after which the name is empty or holds a file made anew.
constexpr int kOpenTries = 16;
constexpr int kTriesBeforeHoldingReplacements = 3;

}  // namespace

extern "C" {

// Opens or creates a file (or with FILE_FLAG_BACKUP_SEMANTICS a folder). OPEN_ALWAYS and
// CREATE_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS; other successes set 0.
// Fails with ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_FILE_EXISTS (CREATE_NEW),
// ERROR_ACCESS_DENIED (read-only file, folder) or ERROR_SHARING_VIOLATION.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD flags, HANDLE) {
    const bool mayCreate = creation != OPEN_EXISTING && creation != TRUNCATE_EXISTING;
    // Opening an existing file may take the file its name led to last time (in a kept folder
    // nothing was made or moved into since) as the one it leads to now: the open then describes
    // the file itself. When the file is gone meanwhile, the path is resolved again.
    // A file that another process deletes, or renames another over, between the look-up and the
    // open is looked up again: an open finds what the name holds then, as on Windows, where a
    // replacement is one step and an open never finds the name empty in between.
    FileMemo attempt = creation == OPEN_EXISTING ? FileMemo::MayUse : FileMemo::Fresh;
    std::shared_ptr<FileObject> file;
    bool existed = false;
    std::optional<ReplacementsHeld> replacementsHeld;
    for (int tries = 1;; ++tries) {
        ResolvedPath resolved;
        if (DWORD error = ResolvePath(path, resolved, FinalLink::Follow, mayCreate ? Creation::May : Creation::No, attempt)) {
            return FailWith(error, INVALID_HANDLE_VALUE);
        }
        const DWORD error = OpenFileObject(resolved, access, shareMode, creation, flags, file, existed);
        if (error == ERROR_FILE_NOT_FOUND && resolved.exists && tries < kOpenTries) {
            if (resolved.infoRemembered) ForgetOpenedFile(resolved);
            attempt = FileMemo::Fresh;
            if (tries == kTriesBeforeHoldingReplacements) replacementsHeld.emplace(LockMode::Exclusive);
            continue;
        }
        if (error) return FailWith(error, INVALID_HANDLE_VALUE);
        break;
    }
    HANDLE handle = RegisterHandle(std::move(file));
    bool reportsExisting = existed && (creation == OPEN_ALWAYS || creation == CREATE_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

// Reads up to toRead bytes at the file pointer; TRUE with *read 0 at the end of the file.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped) {
    if (read) *read = 0;
    std::shared_ptr<FileObject> file = FileWithRight(handle, kRightReadData);
    if (!file) return FALSE;
    if (overlapped || (!buffer && toRead)) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    auto* bytes = static_cast<char*>(buffer);
    ssize_t done = TransferAll([&](size_t at, size_t left) { return ::read(file->Fd(), bytes + at, left); }, toRead);
    if (done < 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    if (read) *read = static_cast<DWORD>(done);
    return TRUE;
}

// Writes toWrite bytes at the file pointer, extending the file as needed.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, void* overlapped) {
    if (written) *written = 0;
    std::shared_ptr<FileObject> file = FileWithRight(handle, kRightWriteData);
    if (!file) return FALSE;
    if (overlapped || (!buffer && toWrite)) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    const auto* bytes = static_cast<const char*>(buffer);
    ssize_t done = TransferAll([&](size_t at, size_t left) { return ::write(file->Fd(), bytes + at, left); }, toWrite);
    if (done < 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    if (written) *written = static_cast<DWORD>(done);
    return done == static_cast<ssize_t>(toWrite) ? TRUE : FailWith(kErrorDiskFull, FALSE);
}

// Moves the file pointer by a signed 32-bit distance (64-bit with distanceHigh) from FILE_BEGIN,
// FILE_CURRENT or FILE_END; returns the low half of the new position (high half in distanceHigh),
// INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK before the start.
DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return INVALID_SET_FILE_POINTER;
    if (method > FILE_END) return FailWith(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                       static_cast<uint32_t>(distance))
                                : static_cast<int64_t>(distance);
    off_t base = method == FILE_BEGIN ? 0 : ::lseek(file->Fd(), 0, kWhence[method]);
    if (base < 0) return FailWith(WindowsErrorFromErrno(errno), INVALID_SET_FILE_POINTER);
    if (move < -static_cast<int64_t>(base)) return FailWith(kErrorNegativeSeek, INVALID_SET_FILE_POINTER);
    off_t position = ::lseek(file->Fd(), static_cast<off_t>(base + move), SEEK_SET);
    if (position < 0) return FailWith(WindowsErrorFromErrno(errno), INVALID_SET_FILE_POINTER);
    DWORD high = 0;
    DWORD low = SplitResult(static_cast<uint64_t>(position), &high);
    if (distanceHigh) *distanceHigh = static_cast<LONG>(high);
    return low;
}

// Makes the file pointer the end of the file; refused (ERROR_USER_MAPPED_FILE) while the file is
// mapped, since a mapped view must never lose the pages behind it.
BOOL SetEndOfFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = FileWithRight(handle, kRightWriteData);
    if (!file) return FALSE;
    off_t position = ::lseek(file->Fd(), 0, SEEK_CUR);
    struct stat info {};
    if (position < 0 || fstat(file->Fd(), &info) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    bool shrinks = position < info.st_size;
    if (shrinks && IsMappedElsewhere(file->Fd())) return FailWith(kErrorUserMappedFile, FALSE);
    if (ftruncate(file->Fd(), position) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    return TRUE;
}

// The low half of the file's size (the high half in sizeHigh); INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return INVALID_FILE_SIZE;
    struct stat info {};
    if (fstat(file->Fd(), &info) != 0) return FailWith(WindowsErrorFromErrno(errno), INVALID_FILE_SIZE);
    return SplitResult(file->IsDirectory() ? 0 : static_cast<uint64_t>(info.st_size), sizeHigh);
}

// Writes the file's data through to the host's storage; needs write access.
BOOL FlushFileBuffers(HANDLE handle) {
    std::shared_ptr<FileObject> file = FileWithRight(handle, kRightWriteData);
    if (!file) return FALSE;
    if (fsync(file->Fd()) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    return TRUE;
}

// The file's creation, last-access and last-write times (each pointer may be null); a handle
// opened without any access right may ask.
BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME access, LPFILETIME write) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    EntryTimes times{};
    if (!ReadEntryTimes(file->Fd(), nullptr, times)) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    if (creation) *creation = times.creation;
    if (access) *access = times.lastAccess;
    if (write) *write = times.lastWrite;
    return TRUE;
}

// Sets the last-access and last-write times (100 ns precision); a null or zero time leaves that
// time alone. The host keeps no settable creation time, so a creation time is accepted and
// ignored. Needs GENERIC_WRITE or FILE_WRITE_ATTRIBUTES.
BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* access, const FILETIME* write) {
    std::shared_ptr<FileObject> file = FileWithRight(handle, kRightWriteAttributes);
    if (!file) return FALSE;
    timespec host[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    const FILETIME* given[2] = {access, write};
    for (int i = 0; i < 2; ++i) {
        if (!IsFileTimeLeftAlone(given[i]) && !HostTimeFromFileTime(*given[i], host[i])) {
            return FailWith(ERROR_INVALID_PARAMETER, FALSE);
        }
    }
    if (futimens(file->Fd(), host) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    return TRUE;
}

}  // extern "C"
