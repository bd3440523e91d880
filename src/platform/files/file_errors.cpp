// Translation of host errno values into the Windows codes the file calls report.
#include "files/file_errors.h"

#include <cerrno>

namespace tavl::platform {
namespace {

// Looks a host errno value up in a constant table of pairs and returns the paired Windows code,
// touching neither errno nor the last error.
struct ErrnoRow {
    int hostError;
    DWORD windowsError;
};

// Several host errors may share one code (ENOSPC, EDQUOT and EFBIG all give kErrorDiskFull), so
// the table cannot be read backwards.
constexpr ErrnoRow kErrnoRows[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ELOOP, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {EXDEV, kErrorNotSameDevice},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EFBIG, kErrorDiskFull},
};

}  // namespace

DWORD WindowsErrorFromErrno(int error) {
    for (const ErrnoRow& row : kErrnoRows) {
        if (row.hostError == error) return row.windowsError;
    }
    // Even an errno of 0 ends here, so callers that treat 0 as success still see a failure.
    return kErrorGenFailure;
}

}  // namespace tavl::platform
