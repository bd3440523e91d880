// Opening and creating files for handles: creation modes, read-only and share checks, attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_access_memory.h"
#include "files/file_attributes.h"
#include "files/file_create.h"
#include "files/file_errors.h"
#include "files/file_object.h"
#include "files/file_sharing.h"
#include "platform/base/kernel32.h"
#include "security/security_objects.h"

namespace tavl::platform {
namespace {

struct AccessRow {
    DWORD accessBits;
    DWORD rights;
};

constexpr DWORD kAllRights = kRightReadData | kRightWriteData | kRightDelete | kRightReadAttributes | kRightWriteAttributes;
constexpr DWORD kFileAppendData = 0x0004;

constexpr AccessRow kAccessRows[] = {
    {GENERIC_READ, kRightReadData | kRightReadAttributes},
    {GENERIC_WRITE, kRightWriteData | kRightWriteAttributes},
    {GENERIC_EXECUTE, kRightReadAttributes},
    {GENERIC_ALL, kAllRights},
    {FILE_READ_DATA, kRightReadData},
    {FILE_WRITE_DATA, kRightWriteData},
    {kFileAppendData, kRightWriteData},
    {FILE_READ_ATTRIBUTES, kRightReadAttributes},
    {FILE_WRITE_ATTRIBUTES, kRightWriteAttributes},
    {kAccessDelete, kRightDelete},
};

struct UseRow {
    DWORD right;
    DWORD use;
};

constexpr UseRow kUseRows[] = {
    {kRightReadData, kUseRead},
    {kRightWriteData, kUseWrite},
    {kRightDelete, kUseDelete},
};

enum class Truncates { Yes, No };
enum class MayCreate { Yes, No };

struct CreationRow {
    DWORD creation;
    MayCreate mayCreate;
    bool mustBeNew;
    Truncates truncates;
};

constexpr CreationRow kCreationRows[] = {
    {CREATE_NEW, MayCreate::Yes, true, Truncates::No},
    {CREATE_ALWAYS, MayCreate::Yes, false, Truncates::Yes},
    {OPEN_EXISTING, MayCreate::No, false, Truncates::No},
    {OPEN_ALWAYS, MayCreate::Yes, false, Truncates::No},
    {TRUNCATE_EXISTING, MayCreate::No, false, Truncates::Yes},
};

const CreationRow* FindCreation(DWORD creation) {
    for (const CreationRow& row : kCreationRows) {
        if (row.creation == creation) return &row;
    }
    return nullptr;
}

DWORD OpenDirectory(const ResolvedPath& path, const CreationRow& mode, DWORD rights, DWORD flags,
                    std::shared_ptr<FileObject>& file) {
    if (mode.mustBeNew) return ERROR_FILE_EXISTS;
    if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || mode.truncates == Truncates::Yes) return ERROR_ACCESS_DENIED;
    UniqueFd fd(::openat(path.Folder(), path.Name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) return WindowsErrorFromErrno(errno);
    file = std::make_shared<FileObject>(std::move(fd), rights & ~(kRightReadData | kRightWriteData), true);
    return 0;
}

// Checks an existing file against the attributes it holds: read-only refuses writing and
// deletion; replacing a hidden or system file must name those attributes again.
// An open that neither writes, deletes nor replaces is not affected by them and reads none.
DWORD CheckExistingAttributes(int fd, const struct stat& info, DWORD rights, const CreationRow& mode, DWORD creation,
                              DWORD flags) {
    const bool changes = (rights & (kRightWriteData | kRightDelete)) || mode.truncates == Truncates::Yes;
    if (!changes) return 0;  // CREATE_ALWAYS replaces the content, so it counts as a change
    DWORD attributes = ReadAttributes({fd}, info);
    bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (readOnly && changes) return ERROR_ACCESS_DENIED;
    DWORD hiddenSystem = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (creation == CREATE_ALWAYS && (hiddenSystem & ~flags) != 0) return ERROR_ACCESS_DENIED;
    return 0;
}

// 0 when the file just opened and claimed (described by info) is still the entry of path: not
// deleted and not renamed away since the path was resolved, else ERROR_FILE_NOT_FOUND, as an open
// after the change would find. A deletion leaves no link; a rename changes the file's change time,
// and only then is the name looked up again. A description the resolver remembered from an earlier
// open is older than this open, so an unchanged change time since then still rules a rename out.
DWORD CheckStillNamed(const ResolvedPath& path, const struct stat& info) {
    if (info.st_nlink == 0) return ERROR_FILE_NOT_FOUND;
    const auto sameFile = [&info](const struct stat& other) {
        return other.st_dev == info.st_dev && other.st_ino == info.st_ino;
    };
    if (sameFile(path.info) && path.info.st_ctim.tv_sec == info.st_ctim.tv_sec &&
        path.info.st_ctim.tv_nsec == info.st_ctim.tv_nsec) {
        return 0;
    }
    struct stat named {};
    if (fstatat(path.Folder(), path.Name(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

}  // namespace

DWORD FileRightsFromAccess(DWORD access) {
    DWORD rights = 0;
    for (const AccessRow& row : kAccessRows) {
        if (access & row.accessBits) rights |= row.rights;
    }
    return rights;
}

DWORD ShareUsesOfRights(DWORD rights) {
    DWORD uses = 0;
    for (const UseRow& row : kUseRows) {
        if (rights & row.right) uses |= row.use;
    }
    return uses;
}

std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = LookupHandle<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

DWORD OpenFileObject(const ResolvedPath& path, DWORD access, DWORD share, DWORD creation, DWORD flags,
                     std::shared_ptr<FileObject>& file, bool& existed) {
    const CreationRow* mode = FindCreation(creation);
    if (!mode || (share & ~kShareAll)) return ERROR_INVALID_PARAMETER;
    DWORD rights = FileRightsFromAccess(access);
    if (creation == TRUNCATE_EXISTING && !(rights & kRightWriteData)) {
        return ERROR_INVALID_PARAMETER;
    }
    existed = path.exists;
    // An existing file is checked once it is open, through its descriptor (below).
    const bool opensExistingFile = existed && S_ISREG(path.info.st_mode) && !mode->mustBeNew;
    if (!opensExistingFile) {
        if (DWORD error = CheckOpenAccess(path, access, creation)) return error;
    }
    if (existed && S_ISDIR(path.info.st_mode)) return OpenDirectory(path, *mode, rights, flags, file);
    if (existed && !S_ISREG(path.info.st_mode)) return ERROR_ACCESS_DENIED;  // a FIFO, socket or device
    if (existed && mode->mustBeNew) return ERROR_FILE_EXISTS;
    if (!existed && mode->mayCreate == MayCreate::No) return ERROR_FILE_NOT_FOUND;

    const DWORD uses = ShareUsesOfRights(rights);
    UniqueFd fd;
    if (!existed) {
        DWORD newAttributes = (flags & kStorableAttributes) | FILE_ATTRIBUTE_ARCHIVE;
        if (DWORD error = CreateClaimedFile(path, uses, share, newAttributes, fd)) return error;
        file = std::make_shared<FileObject>(std::move(fd), rights, false);
        return 0;
    }
    // Replacing a file's content requires writing it, whatever access the caller asked for. The
    // host never follows a link here and never waits on a special file (a FIFO opened for reading
    // would block); O_NONBLOCK changes nothing for regular files.
    bool writes = (rights & kRightWriteData) || mode->truncates == Truncates::Yes;
    fd = UniqueFd(::openat(path.Folder(), path.Name(), (writes ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.Valid()) return WindowsErrorFromErrno(errno);
    // The open itself changes nothing, so the check may follow it: the security read is then the
    // opened file's own, in one call that walks no path. A grant remembered for the version of the
    // file the path led to stands for it (read before the check: a change meanwhile leaves the
    // decision unremembered).
    const SecurityGeneration generation = CurrentSecurityGeneration();
    const AccessKey key = AccessKeyOf(path.folded, path.info, access, creation);
    const bool remembered = AccessRemembered(key, generation);
    if (!remembered) {
        if (DWORD error = CheckOpenAccess(path, access, creation, fd.Get())) return error;
    }
    if (DWORD error = ClaimShareAccess(fd.Get(), uses, share)) return error;
    // Described after the claim: a delete or rename that claimed before it is done by now.
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) return WindowsErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode)) return ERROR_ACCESS_DENIED;  // replaced since it was looked at
    if (!SameFileVersion(path.info, info)) {
        // Another file, or the file changed, since the path was looked at: the remembered grant
        // does not stand for the one opened.
        if (remembered) {
            if (DWORD error = CheckOpenAccess(path, access, creation, fd.Get())) return error;
        }
    } else if (!remembered) {
        RememberAccess(key, generation);
    }
    if (DWORD error = CheckStillNamed(path, info)) return error;
    if (DWORD error = CheckExistingAttributes(fd.Get(), info, rights, *mode, creation, flags)) return error;
    if (mode->truncates == Truncates::Yes) {
        if (IsMappedElsewhere(fd.Get())) return kErrorUserMappedFile;
        if (ftruncate(fd.Get(), 0) != 0) return WindowsErrorFromErrno(errno);
    }
    const DWORD newAttributes = (flags & kStorableAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    if (creation == CREATE_ALWAYS && !WriteAttributes({fd.Get()}, info, newAttributes)) {
        return WindowsErrorFromErrno(errno);
    }
    if (!path.infoRemembered || !SameFileVersion(path.info, info)) RememberOpenedFile(path, info);
    file = std::make_shared<FileObject>(std::move(fd), rights, false);
    return 0;
}

}  // namespace tavl::platform
