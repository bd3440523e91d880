// Access checks of files and folders for the emulated user, and the security new and replaced
// entries get.
#include "security/security_objects.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_errors.h"
#include "platform/base/kernel32.h"
#include "security/security_defaults.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kAlwaysGranted = SYNCHRONIZE | FILE_READ_ATTRIBUTES | MAXIMUM_ALLOWED;
constexpr ACCESS_MASK kEveryRight = 0x001F01FF;  // FILE_ALL_ACCESS
constexpr mode_t kNewFileMode = 0644;

ACCESS_MASK RightsOf(const std::optional<ObjectSecurity>& security, const machine::User& user) {
    return security ? GrantedRights(*security, user) : 0;
}

DWORD Refused() { return ERROR_ACCESS_DENIED; }

// The rights that change a code file's bytes or who may change them: FILE_WRITE_DATA,
// FILE_APPEND_DATA, WRITE_DAC and WRITE_OWNER.
constexpr ACCESS_MASK kCodeChangingRights = 0x0002 | 0x0004 | kRightWriteDac | kRightWriteOwner;

bool IsAdministratorsOrSystem(const BYTE* sid) {
    return SidEquals(sid, AdministratorsSid()) || SidEquals(sid, SystemSid());
}

// The rights of desired (generic rights mapped as for files) beyond those always granted.
ACCESS_MASK Wanted(ACCESS_MASK desired) { return MapGenericRights(desired, kFileGenericMapping) & ~kAlwaysGranted; }

DWORD CheckFolderAccess(const ResolvedPath& path, ACCESS_MASK desired) {
    const std::optional<ObjectSecurity> security = EffectiveFolderSecurity(path);
    if (!security) return 0;
    const ACCESS_MASK wanted = Wanted(desired);
    return (GrantedRights(*security, EffectiveUser()) & wanted) == wanted ? 0 : Refused();
}

}  // namespace

ACCESS_MASK GrantedRights(const ObjectSecurity& security, const machine::User& user) {
    const auto holds = [&user](const BYTE* sid) { return UserHoldsSid(user, sid); };
    ACCESS_MASK granted = kEveryRight;
    if (security.dacl) {
        const std::optional<std::vector<AceEntry>> entries = ReadDaclEntries(*security.dacl);
        granted = entries ? GrantedByEntries(*entries, holds, kFileGenericMapping) : 0;
    }
    if (!security.owner.empty() && holds(security.owner.data())) granted |= kRightReadControl | kRightWriteDac;
    if (user.administrator) granted |= kRightReadControl | kRightWriteDac | kRightWriteOwner;
    return granted;
}

DWORD CheckObjectAccess(const ResolvedPath& path, ACCESS_MASK desired, int openedEntry) {
    const ACCESS_MASK wanted = Wanted(desired);
    if (wanted == 0) return 0;
    const std::optional<ObjectSecurity> security = EffectiveSecurity(path, openedEntry);
    if (!security) return 0;
    const machine::User user = EffectiveUser();
    ACCESS_MASK granted = GrantedRights(*security, user);
    if ((wanted & kRightDeleteEntry) && !(granted & kRightDeleteEntry) &&
        (RightsOf(EffectiveFolderSecurity(path), user) & kRightDeleteChild)) {
        granted |= kRightDeleteEntry;
    }
    return (granted & wanted) == wanted ? 0 : Refused();
}

DWORD CheckTrustedCodeFile(const ResolvedPath& path, int openedEntry) {
    const std::optional<ObjectSecurity> security = EffectiveSecurity(path, openedEntry);
    if (!security || security->owner.empty() || !IsAdministratorsOrSystem(security->owner.data())) return Refused();
    // Without a DACL everyone may change the file.
    if (!security->dacl) return Refused();
    const std::optional<std::vector<AceEntry>> entries = ReadDaclEntries(*security->dacl);
    if (!entries) return Refused();
    const machine::User caller = EffectiveUser();
    const SidBytes callerSid = SystemOrUserSid(caller.name, caller.administrator);
    // Whoever an allowing entry names (Everyone among them), other than the administrators, the
    // system and the caller, may be a standard user: what that user (who also holds Everyone) may do
    // decides. CREATOR OWNER in an entry of the file itself stands for nobody.
    const auto mayBeStandardUser = [&callerSid](const BYTE* sid) {
        return !IsAdministratorsOrSystem(sid) && !SidEquals(sid, callerSid) && !SidEquals(sid, CreatorOwnerSid());
    };
    for (const AceEntry& entry : *entries) {
        const bool applies = entry.type != kAccessDeniedAceType && !(entry.flags & kInheritOnlyAce);
        if (!applies || !mayBeStandardUser(entry.sid)) continue;
        const auto holds = [&entry](const BYTE* sid) {
            return SidEquals(sid, EveryoneSid()) || SidEquals(sid, entry.sid);
        };
        if (GrantedByEntries(*entries, holds, kFileGenericMapping) & kCodeChangingRights) return Refused();
    }
    return 0;
}

DWORD CheckCreateAccess(const ResolvedPath& path, bool isFolder) {
    return CheckFolderAccess(path, isFolder ? kRightAddFolder : kRightAddFile);
}

DWORD CheckOpenAccess(const ResolvedPath& path, DWORD access, DWORD creation, int openedEntry) {
    if (!path.exists) {
        return creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING ? 0 : CheckCreateAccess(path, false);
    }
    if (creation == CREATE_NEW) return 0;
    const bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    return CheckObjectAccess(path, access | (truncates ? FILE_WRITE_DATA : 0), openedEntry);
}

DWORD CheckRewriteAccess(const ResolvedPath& path) {
    if (!path.exists) return CheckCreateAccess(path, false);
    return CheckObjectAccess(path, FILE_READ_DATA | FILE_WRITE_DATA);
}

bool RecordCreatedObject(const ResolvedPath& path, int fd, bool isFolder) {
    const EntryRef entry = fd >= 0 ? EntryRef{fd} : EntryRef{path.Folder(), path.Name()};
    struct stat info {};
    if (fd >= 0 ? fstat(fd, &info) != 0 : fstatat(path.Folder(), path.Name(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const ObjectSecurity security = NewObjectSecurity(path, isFolder, CreatorSid(EffectiveUser()));
    return WriteStoredSecurity(entry, info, security);
}

DWORD RecordCreatedFolder(const ResolvedPath& path) {
    if (RecordCreatedObject(path, -1, true)) return 0;
    const DWORD error = WindowsErrorFromErrno(errno);
    ::unlinkat(path.Folder(), path.Name(), AT_REMOVEDIR);
    return error;
}

bool PrepareReplacement(const ResolvedPath& target, int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    struct stat old {};
    if (fstatat(target.Folder(), target.Name(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode)) {
        return fchmod(fd, kNewFileMode) == 0 && RecordCreatedObject(target, fd, false);
    }
    const std::optional<ObjectSecurity> security = EffectiveSecurity({target.Folder(), target.Name()}, target.relative);
    return security && fchmod(fd, old.st_mode & 07777) == 0 && WriteStoredSecurity({fd}, info, *security);
}

DWORD ObjectMoveSecurity::Prepare(const ResolvedPath& source, const ResolvedPath& target, bool isFolder, bool replaces) {
    if (DWORD error = CheckObjectAccess(source, kRightDeleteEntry)) return error;
    if (DWORD error = CheckCreateAccess(target, isFolder)) return error;
    // The replaced file goes away, so the user must be allowed to delete it.
    if (replaces) {
        if (DWORD error = CheckObjectAccess(target, kRightDeleteEntry)) return error;
    }
    const EntryRef entry{source.Folder(), source.Name()};
    struct stat info {};
    if (fstatat(entry.fd, entry.name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode)) return 0;  // the rename reports it
    // What the source inherits from where it is now must not change with its new folder.
    previous_ = EffectiveSecurity(entry, source.relative);
    source_ = entry;
    if (!previous_ || !WriteStoredSecurity(entry, info, *previous_)) return WindowsErrorFromErrno(errno);
    return 0;
}

void ObjectMoveSecurity::Undo() {
    struct stat info {};
    if (!previous_ || fstatat(source_.fd, source_.name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    WriteStoredSecurity(source_, info, *previous_);
}

}  // namespace tavl::platform
