// New regular files: made unnamed in their folder (O_TMPFILE), given their attributes, security
// and share claim, and then linked under their name in one step. Where the host file system cannot
// make unnamed files, the file is created under its name and given the same at once.
#include "files/file_create.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/file_attributes.h"
#include "files/file_errors.h"
#include "files/file_sharing.h"
#include "security/security_objects.h"

namespace tavl::platform {
namespace {

constexpr int kNewFileFlags = O_RDWR | O_CLOEXEC;

// What a host answers to O_TMPFILE when the file system cannot make unnamed files.
bool LacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the new file behind fd its attributes, security and share claim.
DWORD Complete(const ResolvedPath& path, int fd, DWORD uses, DWORD share, DWORD attributes) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !WriteAttributes({fd}, info, attributes) || !RecordCreatedObject(path, fd, false)) {
        return WindowsErrorFromErrno(errno);
    }
    return ClaimShareAccess(fd, uses, share);
}

DWORD CreateNamed(const ResolvedPath& path, DWORD uses, DWORD share, DWORD attributes, UniqueFd& fd) {
    UniqueFd named(::openat(path.Folder(), path.Name(), kNewFileFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
    if (!named.Valid()) return WindowsErrorFromErrno(errno);
    if (DWORD error = Complete(path, named.Get(), uses, share, attributes)) {
        ::unlinkat(path.Folder(), path.Name(), 0);
        return error;
    }
    fd = std::move(named);
    return 0;
}

}  // namespace

DWORD CreateClaimedFile(const ResolvedPath& path, DWORD uses, DWORD share, DWORD attributes, UniqueFd& fd) {
    UniqueFd unnamed(::openat(path.Folder(), ".", kNewFileFlags | O_TMPFILE, 0666));
    if (!unnamed.Valid()) {
        if (LacksUnnamedFiles(errno)) return CreateNamed(path, uses, share, attributes, fd);
        return WindowsErrorFromErrno(errno);
    }
    if (DWORD error = Complete(path, unnamed.Get(), uses, share, attributes)) return error;
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed.Get());
    if (::linkat(AT_FDCWD, self.c_str(), path.Folder(), path.Name(), AT_SYMLINK_FOLLOW) != 0) {
        return WindowsErrorFromErrno(errno);
    }
    fd = std::move(unnamed);
    return 0;
}

}  // namespace tavl::platform
