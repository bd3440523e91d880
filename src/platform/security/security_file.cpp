// SetFileSecurityW: a file's or folder's Windows owner and DACL, checked against the caller's
// rights, kept by the layer (security_stored.h) and mapped onto the entry's POSIX owner and mode in
// a form that never lets one user delete or rewrite another's files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "security/security_acl.h"
#include "security/security_defaults.h"
#include "security/security_descriptor.h"
#include "security/security_objects.h"
#include "security/security_sid.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kFileReadData = 0x0001;   // FILE_LIST_DIRECTORY for a folder
constexpr ACCESS_MASK kFileWriteData = 0x0002;  // FILE_ADD_FILE for a folder

// How far a DACL opens an entry to everyone.
enum class Sharing { Private, Readable, Writable };

// The host mode of each sharing, for a folder and for a file. A shared writable folder is
// world-writable with the sticky bit: anyone may create files, only their owner may delete or
// rename them. Files are never writable by others, and nobody but the owner changes a mode.
struct ModeRow {
    Sharing sharing;
    mode_t folder;
    mode_t file;
};
constexpr ModeRow kModes[] = {
    {Sharing::Private, 0700, 0600},
    {Sharing::Readable, 0755, 0644},
    {Sharing::Writable, 01777, 0644},
};

// A missing or null DACL lets everyone do everything; otherwise what Everyone may do decides.
std::optional<Sharing> SharingOf(const AbsoluteDescriptor& descriptor) {
    if (!(descriptor.control & kDaclPresent) || !descriptor.dacl) return Sharing::Writable;
    const std::optional<std::vector<AceEntry>> entries = ReadAces(descriptor.dacl);
    if (!entries) return std::nullopt;
    const ACCESS_MASK everyone =
        GrantedByEntries(*entries, [](const BYTE* sid) { return SidEquals(sid, EveryoneSid()); }, kFileGenericMapping);
    if (everyone & kFileWriteData) return Sharing::Writable;
    if (everyone & kFileReadData) return Sharing::Readable;
    return Sharing::Private;
}

mode_t ModeFor(Sharing sharing, bool folder) {
    for (const ModeRow& row : kModes) {
        if (row.sharing == sharing) return folder ? row.folder : row.file;
    }
    return folder ? 0700 : 0600;
}

// Administrators (for an administrator) or the user itself may be made the owner of an entry;
// both stand for the host account the layer runs as.
DWORD GiveOwner(const ResolvedPath& entry, PSID owner) {
    const machine::User user = EffectiveUser();
    const bool allowed = owner && ((SidEquals(owner, AdministratorsSid()) && user.administrator) ||
                                   SidEquals(owner, UserSid(user.name)));
    if (!allowed) return ERROR_INVALID_OWNER;
    if (fchownat(entry.Folder(), entry.Name(), geteuid(), getegid(), AT_SYMLINK_NOFOLLOW) != 0) {
        return WindowsErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

// The rights a change of the parts needs: WRITE_OWNER for the owner, WRITE_DAC for the DACL.
DWORD CheckSecurityChange(const ObjectSecurity& current, SECURITY_INFORMATION what) {
    const ACCESS_MASK granted = GrantedRights(current, EffectiveUser());
    if ((what & OWNER_SECURITY_INFORMATION) && !(granted & kRightWriteOwner)) return ERROR_ACCESS_DENIED;
    if ((what & DACL_SECURITY_INFORMATION) && !(granted & kRightWriteDac)) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The entry's security with the given parts of the descriptor put in; a DACL that is absent or
// null becomes a null DACL.
ObjectSecurity ChangedSecurity(ObjectSecurity security, SECURITY_INFORMATION what, const AbsoluteDescriptor& value) {
    if (what & OWNER_SECURITY_INFORMATION) {
        const BYTE* owner = static_cast<const BYTE*>(value.owner);
        security.owner.assign(owner, owner + SidLength(owner));
    }
    if (what & DACL_SECURITY_INFORMATION) {
        security.dacl.reset();
        if ((value.control & kDaclPresent) && value.dacl) {
            ACL header{};
            std::memcpy(&header, value.dacl, sizeof(header));
            const BYTE* bytes = reinterpret_cast<const BYTE*>(value.dacl);
            security.dacl.emplace(bytes, bytes + header.AclSize);
        }
    }
    return security;
}

DWORD GiveMode(const ResolvedPath& entry, const AbsoluteDescriptor& descriptor, bool folder) {
    const std::optional<Sharing> sharing = SharingOf(descriptor);
    if (!sharing) return ERROR_INVALID_ACL;
    // A file keeps its execute bits: whether a program may run is the layer's check (CreateProcessW),
    // and the host runs it only when they are set.
    const mode_t keptExecute = folder ? 0 : (entry.info.st_mode & 0111);
    if (fchmodat(entry.Folder(), entry.Name(), ModeFor(*sharing, folder) | keptExecute, AT_SYMLINK_NOFOLLOW) != 0) {
        // A symbolic link put in place since the check below is refused by the host.
        return errno == EOPNOTSUPP ? ERROR_ACCESS_DENIED : WindowsErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

DWORD SetSecurity(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
    AbsoluteDescriptor value{};
    if (ReadDescriptor(descriptor, value) != ERROR_SUCCESS || !DescriptorValid(value)) {
        return ERROR_INVALID_SECURITY_DESCR;
    }
    ResolvedPath resolved;
    if (const DWORD error = ResolvePath(path, resolved)) return error;
    if (!resolved.exists) return ERROR_FILE_NOT_FOUND;
    const struct stat& info = resolved.info;
    // Links are never followed: a link inside the machine could lead anywhere on the host.
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return ERROR_ACCESS_DENIED;
    const std::optional<ObjectSecurity> current = EffectiveSecurity(resolved);
    if (!current) return ERROR_FILE_NOT_FOUND;
    if (const DWORD error = CheckSecurityChange(*current, what)) return error;
    if (what & OWNER_SECURITY_INFORMATION) {
        if (const DWORD error = GiveOwner(resolved, value.owner)) return error;
    }
    if (what & DACL_SECURITY_INFORMATION) {
        if (const DWORD error = GiveMode(resolved, value, S_ISDIR(info.st_mode))) return error;
    }
    if (!WriteStoredSecurity({resolved.Folder(), resolved.Name()}, info, ChangedSecurity(*current, what, value))) {
        return WindowsErrorFromErrno(errno);
    }
    // The group has no host counterpart: the entry keeps its host group.
    return ERROR_SUCCESS;
}

// The entry's owner and DACL as a self-relative descriptor (only the parts asked for); READ_CONTROL
// is needed.
DWORD GetSecurity(LPCWSTR path, SECURITY_INFORMATION what, std::string& bytes) {
    ResolvedPath resolved;
    if (const DWORD error = ResolvePath(path, resolved, FinalLink::Follow)) return error;
    if (!resolved.exists) return ERROR_FILE_NOT_FOUND;
    if (const DWORD error = CheckObjectAccess(resolved, kRightReadControl)) return error;
    std::optional<ObjectSecurity> security = EffectiveSecurity(resolved);
    if (!security) return ERROR_FILE_NOT_FOUND;
    bytes = EncodeSecurity(*security);
    SelfRelativeHeader header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!(what & OWNER_SECURITY_INFORMATION)) header.ownerOffset = 0;
    if (!(what & DACL_SECURITY_INFORMATION)) header.control &= ~kDaclPresent, header.daclOffset = 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace tavl::platform

extern "C" {

// The self-relative descriptor of the file or folder: its owner and DACL as asked for (the group and
// SACL are not kept and read as absent). A short buffer gets nothing: FALSE with
// ERROR_INSUFFICIENT_BUFFER and the size in *needed.
BOOL GetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor, DWORD length,
                      LPDWORD needed) {
    using tavl::platform::FailWith;
    if (!needed) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    std::string bytes;
    if (const DWORD error = tavl::platform::GetSecurity(path, what, bytes)) return FailWith(error, FALSE);
    *needed = static_cast<DWORD>(bytes.size());
    if (!descriptor || length < bytes.size()) return FailWith(ERROR_INSUFFICIENT_BUFFER, FALSE);
    std::memcpy(descriptor, bytes.data(), bytes.size());
    return TRUE;
}

// Maps the owner and DACL parts of the descriptor onto the entry (see docs/platform.md).
BOOL SetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
    const DWORD error = tavl::platform::SetSecurity(path, what, descriptor);
    if (error != ERROR_SUCCESS) return tavl::platform::FailWith(error, FALSE);
    return TRUE;
}

}  // extern "C"
