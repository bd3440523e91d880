// Copying and moving files: CopyFileW and MoveFileExW.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "files/file_attributes.h"
#include "files/file_entries.h"
#include "files/file_errors.h"
#include "files/file_object.h"
#include "machine/file_paths.h"
#include "files/file_sharing.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "security/security_generation.h"
#include "security/security_objects.h"

using namespace tavl::platform;

namespace {

// Copies the whole content of one descriptor to another from their current positions.
bool CopyContent(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

// Gives the target the source's last-write time and attributes.
bool CopyMetadata(const FileObject& source, const FileObject& target) {
    struct stat from {};
    struct stat to {};
    if (fstat(source.Fd(), &from) != 0 || fstat(target.Fd(), &to) != 0) return false;
    timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
    if (futimens(target.Fd(), times) != 0) return false;
    return WriteAttributes({target.Fd()}, to, ReadAttributes({source.Fd()}, from));
}

std::u16string LastComponent(const ResolvedPath& path) { return path.windows.substr(path.windows.rfind(u'\\') + 1); }

// True when the target names the source itself, perhaps spelt with other cases (a rename that
// only changes case).
bool NamesSameEntry(const ResolvedPath& source, const ResolvedPath& target) {
    return target.exists && source.info.st_dev == target.info.st_dev && source.info.st_ino == target.info.st_ino &&
           tavl::WideEqualsNoCase(LastComponent(source), LastComponent(target));
}

}  // namespace

extern "C" {

// Copies a file's data, attributes and last-write time. failIfExists refuses an existing target
// (ERROR_FILE_EXISTS); a read-only target refuses to be replaced (ERROR_ACCESS_DENIED). A copy that
// fails halfway leaves no target behind.
BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists) {
    ResolvedPath from;
    ResolvedPath to;
    if (DWORD error = ResolvePath(source, from, FinalLink::Follow)) return FailWith(error, FALSE);
    if (DWORD error = ResolvePath(target, to, FinalLink::Follow, Creation::May)) return FailWith(error, FALSE);
    std::shared_ptr<FileObject> in;
    std::shared_ptr<FileObject> out;
    bool existed = false;
    if (DWORD error = OpenFileObject(from, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, in, existed)) {
        return FailWith(error, FALSE);
    }
    struct stat info {};
    if (fstat(in->Fd(), &info) != 0) return FailWith(WindowsErrorFromErrno(errno), FALSE);
    DWORD attributes = ReadAttributes({in->Fd()}, info);
    DWORD creation = failIfExists ? CREATE_NEW : CREATE_ALWAYS;
    if (DWORD error = OpenFileObject(to, GENERIC_WRITE, 0, creation, attributes & kStorableAttributes, out, existed)) {
        return FailWith(error, FALSE);
    }
    if (!CopyContent(in->Fd(), out->Fd()) || !CopyMetadata(*in, *out)) {
        DWORD error = WindowsErrorFromErrno(errno);
        ::unlinkat(to.Folder(), to.Name(), 0);
        return FailWith(error, FALSE);
    }
    return TRUE;
}

// Renames a file or folder in one atomic host step. An existing target is replaced only with
// MOVEFILE_REPLACE_EXISTING (else ERROR_ALREADY_EXISTS), and never when it is read-only, a folder
// (ERROR_ACCESS_DENIED) or open without shared deletion (ERROR_SHARING_VIOLATION).
BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags) {
    ResolvedPath from;
    ResolvedPath to;
    if (DWORD error = ResolvePath(source, from)) return FailWith(error, FALSE);
    if (!from.exists) return FailWith(ERROR_FILE_NOT_FOUND, FALSE);
    if (DWORD error = ResolvePath(target, to, FinalLink::Keep, Creation::May)) return FailWith(error, FALSE);
    if (from.isDriveRoot || to.isDriveRoot) return FailWith(ERROR_ACCESS_DENIED, FALSE);

    UniqueFd sourceClaim;
    if (S_ISREG(from.info.st_mode)) {
        if (DWORD error = ClaimDeletion(from.Folder(), from.Name(), sourceClaim)) return FailWith(error, FALSE);
    }
    // A change of case renames to the target's own spelling of its last component.
    const bool sameEntry = NamesSameEntry(from, to);
    const std::string destination = sameEntry ? tavl::Utf8FromWide(LastComponent(to)) : to.name;
    const bool replaces = !sameEntry && to.exists;
    UniqueFd targetClaim;
    if (replaces) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailWith(ERROR_ALREADY_EXISTS, FALSE);
        if (S_ISDIR(from.info.st_mode)) return FailWith(ERROR_ACCESS_DENIED, FALSE);
        if (DWORD error = CheckFileRemovable(to.Folder(), to.Name(), to.info, targetClaim)) return FailWith(error, FALSE);
    }
    ObjectMoveSecurity security;
    if (DWORD error = security.Prepare(from, to, S_ISDIR(from.info.st_mode), replaces)) return FailWith(error, FALSE);
    // Without replacement the host must refuse an entry that appears meanwhile.
    const unsigned renameFlags = replaces || sameEntry ? 0 : RENAME_NOREPLACE;
    std::optional<ReplacementsHeld> replacing;
    if (replaces) replacing.emplace(LockMode::Shared);
    int result = renameat2(from.Folder(), from.Name(), to.Folder(), destination.c_str(), renameFlags);
    if (result != 0 && errno == EINVAL && renameFlags) {
        result = renameat(from.Folder(), from.Name(), to.Folder(), destination.c_str());
    }
    replacing.reset();
    if (result != 0) {
        DWORD error = errno == EEXIST ? ERROR_ALREADY_EXISTS : WindowsErrorFromErrno(errno);
        security.Undo();
        return FailWith(error, FALSE);
    }
    if (S_ISDIR(from.info.st_mode)) CountSecurityChange();  // what it passes on now comes from elsewhere
    if (replaces) ForgetAttributes(to.info);
    return TRUE;
}

}  // extern "C"
