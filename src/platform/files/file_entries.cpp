// Creating and removing entries: DeleteFileW, CreateDirectoryW and RemoveDirectoryW.
#include "files/file_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_attributes.h"
#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "files/file_sharing.h"
#include "platform/base/kernel32.h"
#include "security/security_generation.h"
#include "security/security_objects.h"

namespace tavl::platform {

DWORD ClaimDeletion(int folder, const char* name, UniqueFd& claim) {
    claim = UniqueFd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!claim.Valid()) return 0;
    return ClaimShareAccess(claim.Get(), kUseDelete, kShareAll) == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : 0;
}

DWORD CheckFileRemovable(int folder, const char* name, const struct stat& info, UniqueFd& claim) {
    if (S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
    // A link or special file itself goes; no handle is ever open on it, and it is never opened.
    if (!S_ISREG(info.st_mode)) return 0;
    if (ReadAttributes({folder, name}, info) & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
    return ClaimDeletion(folder, name, claim);
}

}  // namespace tavl::platform

using namespace tavl::platform;

namespace {

// The resolved path of an existing entry (a link itself, not its target), or the Windows error.
DWORD ResolveExisting(LPCWSTR path, ResolvedPath& resolved) {
    if (DWORD error = ResolvePath(path, resolved)) return error;
    return resolved.exists ? 0 : ERROR_FILE_NOT_FOUND;
}

}  // namespace

extern "C" {

// Deletes a file. ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when missing, ERROR_ACCESS_DENIED
// for a read-only file or a folder, ERROR_SHARING_VIOLATION while a handle does not share deletion.
BOOL DeleteFileW(LPCWSTR path) {
    ResolvedPath resolved;
    if (DWORD error = ResolveExisting(path, resolved)) return FailWith(error, FALSE);
    if (DWORD error = CheckObjectAccess(resolved, kRightDeleteEntry)) return FailWith(error, FALSE);
    UniqueFd claim;
    if (DWORD error = CheckFileRemovable(resolved.Folder(), resolved.Name(), resolved.info, claim)) return FailWith(error, FALSE);
    if (::unlinkat(resolved.Folder(), resolved.Name(), 0) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    ForgetAttributes(resolved.info);
    return TRUE;
}

// Creates a folder; ERROR_ALREADY_EXISTS when an entry of that name exists, ERROR_PATH_NOT_FOUND
// when its parent folder does not.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(path, resolved, FinalLink::Keep, Creation::May)) return FailWith(error, FALSE);
    if (resolved.isDriveRoot || resolved.exists) return FailWith(ERROR_ALREADY_EXISTS, FALSE);
    if (DWORD error = CheckCreateAccess(resolved, true)) return FailWith(error, FALSE);
    if (::mkdirat(resolved.Folder(), resolved.Name(), 0755) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    if (DWORD error = RecordCreatedFolder(resolved)) return FailWith(error, FALSE);
    return TRUE;
}

// Removes an empty folder: ERROR_DIR_NOT_EMPTY when it holds entries, ERROR_DIRECTORY for a file,
// ERROR_ACCESS_DENIED for a read-only folder or a drive root.
BOOL RemoveDirectoryW(LPCWSTR path) {
    ResolvedPath resolved;
    if (DWORD error = ResolveExisting(path, resolved)) return FailWith(error, FALSE);
    if (resolved.isDriveRoot) return FailWith(ERROR_ACCESS_DENIED, FALSE);
    if (!S_ISDIR(resolved.info.st_mode)) return FailWith(ERROR_DIRECTORY, FALSE);
    if (DWORD error = CheckObjectAccess(resolved, kRightDeleteEntry)) return FailWith(error, FALSE);
    if (ReadAttributes({resolved.Folder(), resolved.Name()}, resolved.info) & FILE_ATTRIBUTE_READONLY) {
        return FailWith(ERROR_ACCESS_DENIED, FALSE);
    }
    if (::unlinkat(resolved.Folder(), resolved.Name(), AT_REMOVEDIR) != 0) {
        DWORD error = errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY : WindowsErrorFromErrno(errno);
        return FailWith(error, FALSE);
    }
    ForgetAttributes(resolved.info);
    CountSecurityChange();  // a folder made again at this path must not inherit what this one had
    return TRUE;
}

}  // extern "C"
