// Ownership and access lists of the settings folders: the administrators own the shared settings
// root; every user may read and rewrite the settings files there and add files of their own, but
// only administrators (and a file's creator) may delete or re-secure what is there.
#include "common/files/settings_security.h"

#include <cstring>
#include <memory>

#include "common/files/folder_walk.h"
#include "common/base/owned_handles.h"
#include "platform/base/kernel32.h"

namespace tavl {

namespace {

// Access rights of the shared folder's entries.
constexpr DWORD kInheritOnlyAce = 0x08;
// FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE: on a folder, listing it and
// adding files and folders; no DELETE, FILE_DELETE_CHILD, WRITE_DAC or WRITE_OWNER.
constexpr DWORD kReadWriteExecute = 0x001201BF;
constexpr DWORD kInheritToAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

enum class Principal { Administrators, System, CreatorOwner, Everyone };

bool AllocatePrincipalSid(Principal principal, PSID* sid) {
    static constexpr SID_IDENTIFIER_AUTHORITY kNt = SECURITY_NT_AUTHORITY;
    static constexpr SID_IDENTIFIER_AUTHORITY kWorld = SECURITY_WORLD_SID_AUTHORITY;
    static constexpr SID_IDENTIFIER_AUTHORITY kCreator = {{0, 0, 0, 0, 0, 3}};
    switch (principal) {
    case Principal::Administrators:
        return AllocateAndInitializeSid(&kNt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                        0, 0, 0, 0, 0, 0, sid);
    case Principal::System:
        return AllocateAndInitializeSid(&kNt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, sid);
    case Principal::CreatorOwner:
        return AllocateAndInitializeSid(&kCreator, 1, 0, 0, 0, 0, 0, 0, 0, 0, sid);
    case Principal::Everyone:
        return AllocateAndInitializeSid(&kWorld, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, sid);
    }
    return false;
}

// The entries of the shared folder's access list, in order.
struct AceRow {
    Principal principal;
    DWORD mask;
    DWORD flags;
};
constexpr AceRow kSharedFolderAces[] = {
    {Principal::Administrators, FILE_ALL_ACCESS, kInheritToAll},
    {Principal::CreatorOwner, FILE_ALL_ACCESS, kInheritToAll | kInheritOnlyAce},
    {Principal::Everyone, kReadWriteExecute, kInheritToAll},
};
constexpr size_t kSharedFolderAceCount = std::size(kSharedFolderAces);
static_assert(kSharedFolderAceCount == 3);

// How each descriptor of this file is built, freed and applied.
struct DescriptorKind {
    PSECURITY_DESCRIPTOR (*create)();
    void (*release)(PSECURITY_DESCRIPTOR);
    SECURITY_INFORMATION part;
};
constexpr DescriptorKind kAccessDescriptor{CreateEveryoneAccessDescriptor, FreeAccessDescriptor,
                                           DACL_SECURITY_INFORMATION};
constexpr DescriptorKind kOwnerDescriptor{CreateAdministratorsOwnerDescriptor, FreeOwnerDescriptor,
                                          OWNER_SECURITY_INFORMATION};

bool ApplyDescriptor(const WCHAR* path, DWORD flags, const DescriptorKind& kind) {
    const std::unique_ptr<void, void (*)(PSECURITY_DESCRIPTOR)> descriptor(kind.create(), kind.release);
    if (!descriptor) return false;
    // The results of the single set calls are not consulted: a path that cannot be secured stays
    // as it was, and later writes into it fail on their own.
    SetFileSecurityW(path, kind.part, descriptor.get());
    if (flags != kSecurityPathOnly) ApplySecurityToEntries(path, descriptor.get(), flags, kind.part);
    return true;
}

// A self-relative descriptor holds its owner at the offset in bytes 4-7.
constexpr DWORD kOwnerOffsetAt = 4;
constexpr DWORD kSelfRelativeHeaderBytes = 20;
// A header, an owner and a DACL of at most 64 KiB.
constexpr DWORD kLargestDescriptor = kSelfRelativeHeaderBytes + 68 + 0xFFFF;

PSID AceSid(const AceRow& row, PSID principal, PSID creator) {
    return creator && row.principal == Principal::CreatorOwner ? creator : principal;
}

// The shared access list; with a creator, the form a file made by that creator has (the creator
// in place of the inherit-only CREATOR OWNER entry, as inheritance puts it).
PSECURITY_DESCRIPTOR CreateSharedAccessDescriptor(PSID creator) {
    OwnedSid sids[kSharedFolderAceCount];
    DWORD aclBytes = sizeof(ACL);
    for (size_t i = 0; i < kSharedFolderAceCount; ++i) {
        if (!AllocatePrincipalSid(kSharedFolderAces[i].principal, sids[i].Receive())) return nullptr;
        aclBytes += static_cast<DWORD>(sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) +
                    GetLengthSid(AceSid(kSharedFolderAces[i], sids[i].Get(), creator));
    }
    MemoryBlock<BYTE[]> aclBlock = AllocArrayBlock<BYTE>(aclBytes);
    MemoryBlock<BYTE[]> descriptor = AllocArrayBlock<BYTE>(SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (!aclBlock || !descriptor) return nullptr;
    const PACL acl = reinterpret_cast<PACL>(aclBlock.get());
    if (!InitializeAcl(acl, aclBytes, ACL_REVISION)) return nullptr;
    for (size_t i = 0; i < kSharedFolderAceCount; ++i) {
        const AceRow& row = kSharedFolderAces[i];
        const bool forCreator = creator && row.principal == Principal::CreatorOwner;
        if (!AddAccessAllowedAceEx(acl, ACL_REVISION, forCreator ? 0 : row.flags, row.mask,
                                   AceSid(row, sids[i].Get(), creator)))
            return nullptr;
    }
    if (!InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(descriptor.get(), TRUE, acl, FALSE))
        return nullptr;
    aclBlock.release();  // now owned by the descriptor
    return descriptor.release();
}

// Reads path's owner into bytes (a self-relative descriptor); the owner SID inside it, or null.
PSID ReadOwner(const WCHAR* path, MemoryBlock<BYTE[]>& bytes) {
    DWORD needed = 0;
    GetFileSecurityW(path, OWNER_SECURITY_INFORMATION, nullptr, 0, &needed);
    if (needed < kSelfRelativeHeaderBytes || needed > kLargestDescriptor) return nullptr;
    bytes = AllocArrayBlock<BYTE>(needed);
    if (!bytes || !GetFileSecurityW(path, OWNER_SECURITY_INFORMATION, bytes.get(), needed, &needed)) return nullptr;
    DWORD owner = 0;
    std::memcpy(&owner, bytes.get() + kOwnerOffsetAt, sizeof owner);
    if (owner < kSelfRelativeHeaderBytes || owner >= needed) return nullptr;
    const PSID sid = bytes.get() + owner;
    // The SID's length follows from its count of sub-authorities in byte 1.
    if (needed - owner < 8 || needed - owner < 8 + 4u * bytes.get()[owner + 1] || !IsValidSid(sid)) return nullptr;
    return sid;
}

bool IsPrincipal(PSID sid, Principal principal) {
    OwnedSid wanted;
    return sid && AllocatePrincipalSid(principal, wanted.Receive()) && EqualSid(sid, wanted.Get());
}

// Whether the entry was made by the machine (an administrator's install or the system): owned by
// BUILTIN\Administrators or the system. What a user made there stays as she made it: the walks
// change neither its owner nor its access list, so a file of hers never becomes the
// administrators' while she may still rewrite it.
bool IsMachineMadeEntry(const WCHAR* path) {
    MemoryBlock<BYTE[]> bytes;
    const PSID owner = ReadOwner(path, bytes);
    return IsPrincipal(owner, Principal::Administrators) || IsPrincipal(owner, Principal::System);
}

// Puts the shared access list on a file in the form its creator (its owner now) gets.
void GrantSharedFileAccess(const WCHAR* file) {
    MemoryBlock<BYTE[]> ownerBytes;
    const std::unique_ptr<void, void (*)(PSECURITY_DESCRIPTOR)> descriptor(
        CreateSharedAccessDescriptor(ReadOwner(file, ownerBytes)), FreeAccessDescriptor);
    if (descriptor) SetFileSecurityW(file, DACL_SECURITY_INFORMATION, descriptor.get());
}

// ApplySecurityToEntries for the shared access list: each file keeps its creator's full control, as a
// file made in the folder inherits it; subfolders take the folder's own form. Only the machine's
// entries are changed.
void GrantSharedAccessToEntries(const WCHAR* folder, DWORD flags) {
    ForEachFolderEntry(folder, [&](const WCHAR* path, const WIN32_FIND_DATAW& entry) {
        if (!IsMachineMadeEntry(path)) return;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            GrantSharedFileAccess(path);
            return;
        }
        if (!IsRealSubfolder(entry.dwFileAttributes)) return;  // a link is left alone
        if (flags & kSecuritySubfolders) ApplyDescriptor(path, kSecurityPathOnly, kAccessDescriptor);
        if (flags & kSecurityWalkSubfolders) GrantSharedAccessToEntries(path, flags);
    });
}

}  // namespace

bool IsOwnedByAdministrators(const WCHAR* path) {
    MemoryBlock<BYTE[]> bytes;
    return IsPrincipal(ReadOwner(path, bytes), Principal::Administrators);
}

bool GrantSharedFolderAccess(const WCHAR* path, DWORD flags) {
    if (!path || !ApplyDescriptor(path, kSecurityPathOnly, kAccessDescriptor)) return false;
    if (flags != kSecurityPathOnly) GrantSharedAccessToEntries(path, flags);
    return true;
}

bool SetAdministratorsOwner(const WCHAR* path, DWORD flags) {
    return path && ApplyDescriptor(path, flags, kOwnerDescriptor);
}

void ApplySecurityToEntries(const WCHAR* folder, PSECURITY_DESCRIPTOR descriptor, DWORD flags,
                            SECURITY_INFORMATION part) {
    ForEachFolderEntry(folder, [&](const WCHAR* path, const WIN32_FIND_DATAW& entry) {
        if (!IsMachineMadeEntry(path)) return;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            SetFileSecurityW(path, part, descriptor);
            return;
        }
        if (!IsRealSubfolder(entry.dwFileAttributes)) return;  // a link is left alone
        if (flags & kSecuritySubfolders) SetFileSecurityW(path, part, descriptor);
        if (flags & kSecurityWalkSubfolders) ApplySecurityToEntries(path, descriptor, flags, part);
    });
}

PSECURITY_DESCRIPTOR CreateEveryoneAccessDescriptor() { return CreateSharedAccessDescriptor(nullptr); }

void FreeAccessDescriptor(PSECURITY_DESCRIPTOR descriptor) {
    if (!descriptor) return;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    if (GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted) && present && !defaulted)
        FreeMemory(acl);
    FreeMemory(descriptor);
}

PSECURITY_DESCRIPTOR CreateAdministratorsOwnerDescriptor() {
    OwnedSid owner;
    if (!AllocatePrincipalSid(Principal::Administrators, owner.Receive())) return nullptr;
    MemoryBlock<BYTE[]> descriptor = AllocArrayBlock<BYTE>(SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (!descriptor || !InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(descriptor.get(), owner.Get(), FALSE))
        return nullptr;
    // The SID now belongs to the descriptor, which FreeOwnerDescriptor releases.
    owner.Detach();
    return descriptor.release();
}

void FreeOwnerDescriptor(PSECURITY_DESCRIPTOR descriptor) {
    if (!descriptor) return;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) && owner && !defaulted) FreeSid(owner);
    FreeMemory(descriptor);
}

}  // namespace tavl
