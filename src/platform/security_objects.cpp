// Access checks of files and folders for the emulated user, and the security new and replaced
// entries get.
#include "security_objects.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file_errors.h"
#include "platform/kernel32.h"
#include "security_defaults.h"
#include "security_token.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kAlwaysGranted = SYNCHRONIZE | FILE_READ_ATTRIBUTES | MAXIMUM_ALLOWED;
constexpr ACCESS_MASK kEveryRight = 0x001F01FF;  // FILE_ALL_ACCESS
constexpr mode_t kNewFileMode = 0644;

std::string ParentOf(const std::string& host) { return host.substr(0, host.rfind('/')); }

ACCESS_MASK RightsOn(const std::string& host, const machine::User& user) {
    const std::optional<ObjectSecurity> security = EffectiveSecurity(host);
    return security ? GrantedRights(*security, user) : 0;
}

DWORD Refused() { return ERROR_ACCESS_DENIED; }

bool StatEntry(const std::string& host, int fd, struct stat& info) {
    return fd >= 0 ? fstat(fd, &info) == 0 : lstat(host.c_str(), &info) == 0;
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

DWORD CheckObjectAccess(const std::string& host, ACCESS_MASK desired) {
    const ACCESS_MASK wanted = MapGenericRights(desired, kFileGenericMapping) & ~kAlwaysGranted;
    if (wanted == 0) return 0;
    const machine::User user = EffectiveUser();
    const std::optional<ObjectSecurity> security = EffectiveSecurity(host);
    if (!security) return 0;
    ACCESS_MASK granted = GrantedRights(*security, user);
    if ((wanted & kRightDeleteEntry) && !(granted & kRightDeleteEntry) &&
        (RightsOn(ParentOf(host), user) & kRightDeleteChild)) {
        granted |= kRightDeleteEntry;
    }
    return (granted & wanted) == wanted ? 0 : Refused();
}

DWORD CheckCreateAccess(const std::string& host, bool isFolder) {
    return CheckObjectAccess(ParentOf(host), isFolder ? kRightAddFolder : kRightAddFile);
}

DWORD CheckOpenAccess(const std::string& host, bool existed, DWORD access, DWORD creation) {
    if (!existed) return creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING ? 0 : CheckCreateAccess(host, false);
    if (creation == CREATE_NEW) return 0;
    const bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    return CheckObjectAccess(host, access | (truncates ? FILE_WRITE_DATA : 0));
}

DWORD CheckRewriteAccess(const std::string& host) {
    struct stat info {};
    if (lstat(host.c_str(), &info) != 0) return CheckCreateAccess(host, false);
    return CheckObjectAccess(host, FILE_READ_DATA | FILE_WRITE_DATA);
}

bool RecordCreatedObject(const std::string& host, int fd, bool isFolder) {
    struct stat info {};
    if (!StatEntry(host, fd, info)) return false;
    const ObjectSecurity security = NewObjectSecurity(host, isFolder, UserSid(EffectiveUser().name));
    return WriteStoredSecurity(host, fd, info, security);
}

DWORD RecordCreatedFolder(const std::string& host) {
    if (RecordCreatedObject(host, -1, true)) return 0;
    const DWORD error = WindowsErrorFromErrno(errno);
    ::rmdir(host.c_str());
    return error;
}

bool PrepareReplacement(const std::string& target, int fd) {
    struct stat old {};
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    if (lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return fchmod(fd, kNewFileMode) == 0 && RecordCreatedObject(target, fd, false);
    }
    const std::optional<ObjectSecurity> security = EffectiveSecurity(target);
    return security && fchmod(fd, old.st_mode & 07777) == 0 && WriteStoredSecurity(target, fd, info, *security);
}

DWORD ObjectMoveSecurity::Prepare(const std::string& source, const std::string& target, bool isFolder, bool replaces) {
    if (DWORD error = CheckObjectAccess(source, kRightDeleteEntry)) return error;
    if (DWORD error = CheckCreateAccess(target, isFolder)) return error;
    if (replaces) {
        if (DWORD error = CheckObjectAccess(target, FILE_WRITE_DATA)) return error;
    }
    struct stat info {};
    if (lstat(source.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return 0;  // the rename reports it
    // What the source inherits from where it is now must not change with its new folder.
    previous_ = EffectiveSecurity(source);
    previousMode_ = info.st_mode & 07777;
    source_ = source;
    struct stat old {};
    const bool takesOver = replaces && lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::optional<ObjectSecurity> kept = takesOver ? EffectiveSecurity(target) : previous_;
    if (!kept || !WriteStoredSecurity(source, -1, info, *kept)) return WindowsErrorFromErrno(errno);
    if (takesOver && fchmodat(AT_FDCWD, source.c_str(), old.st_mode & 07777, 0) != 0) return WindowsErrorFromErrno(errno);
    return 0;
}

void ObjectMoveSecurity::Undo() {
    struct stat info {};
    if (!previous_ || lstat(source_.c_str(), &info) != 0) return;
    WriteStoredSecurity(source_, -1, info, *previous_);
    fchmodat(AT_FDCWD, source_.c_str(), previousMode_, 0);
}

}  // namespace tavl::platform
