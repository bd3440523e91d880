// Ownership and access lists of the settings folders: the administrators own the shared settings
// root; every user may read and rewrite the settings files there and add files of their own, but
// only administrators (and a file's creator) may delete or re-secure what is there.
#pragma once

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"

namespace tavl {

// Flags of the two security operations.
enum : DWORD {
    kSecurityPathAndFiles = 0,     // the path and every file directly inside it
    kSecurityPathOnly = 1,         // the path itself only
    kSecuritySubfolders = 2,       // subfolders directly inside get the descriptor too
    kSecurityWalkSubfolders = 4,   // walk into subfolders
};

// Puts the shared-folder access list (CreateEveryoneAccessDescriptor) on path and, unless flag 1,
// on its entries as ApplySecurityToEntries walks them, each file in the form it inherits (its
// owner, its creator, with full control in place of CREATOR OWNER); true when the descriptor could
// be built. The walks change only entries the machine made (owned by BUILTIN\Administrators or the
// system): an entry a user made keeps its owner and access list.
bool GrantSharedFolderAccess(const WCHAR* path, DWORD flags);
// Puts the administrators' ownership on path and, unless flag 1, on its entries; true when the
// descriptor could be built.
bool SetAdministratorsOwner(const WCHAR* path, DWORD flags);
// For every entry of folder the machine made (owned by BUILTIN\Administrators or the system): a
// file gets the descriptor's part; a subfolder only with flag 2, and is walked only with flag 4.
// Entries a user made and symbolic links are never changed or walked.
void ApplySecurityToEntries(const WCHAR* folder, PSECURITY_DESCRIPTOR descriptor, DWORD flags,
                            SECURITY_INFORMATION part);

// Whether path exists and is owned by BUILTIN\Administrators (read with GetFileSecurityW): a folder
// the install made, never one a user made for herself.
bool IsOwnedByAdministrators(const WCHAR* path);

// The shared-folder descriptor (absolute, revision 1): a DACL (revision 2) giving the
// administrators and a file's creator full control, and everyone the right to read, write and
// run files and to list folders and add files and folders to them, but never to delete others'
// entries, change access lists or take ownership; all inherited by files and folders below. Null
// when any step fails.
PSECURITY_DESCRIPTOR CreateEveryoneAccessDescriptor();
// Frees the descriptor with its DACL (the DACL only when present and not defaulted).
void FreeAccessDescriptor(PSECURITY_DESCRIPTOR descriptor);
// The owner descriptor: owner BUILTIN\Administrators, no DACL. Null on failure.
PSECURITY_DESCRIPTOR CreateAdministratorsOwnerDescriptor();
// Frees the owner descriptor with its owner SID (the SID only when not defaulted).
void FreeOwnerDescriptor(PSECURITY_DESCRIPTOR descriptor);

}  // namespace tavl
