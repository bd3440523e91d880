// The owner and access list the layer keeps for each file and folder, stored beside the entry
// (entry_store.h) as a self-relative security descriptor in Windows' binary layout.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "files/file_attributes.h"
#include "security/security_acl.h"
#include "security/security_sid.h"

namespace tavl::platform {

// An entry's security: its owner and its DACL (the ACL's bytes; no DACL means everyone may do
// everything, as a null DACL does on Windows).
struct ObjectSecurity {
    SidBytes owner;
    std::optional<std::vector<BYTE>> dacl;
};

// The self-relative layout: this header, then the owner SID and the DACL at their offsets.
struct SelfRelativeHeader {
    BYTE revision;
    BYTE reserved;
    WORD control;
    DWORD ownerOffset;
    DWORD groupOffset;
    DWORD saclOffset;
    DWORD daclOffset;
};
static_assert(sizeof(SelfRelativeHeader) == 20);

// The largest stored descriptor read: the header, the largest SID and the largest ACL.
inline constexpr size_t kMaxStoredSecurityBytes = sizeof(SelfRelativeHeader) + 68 + 0xFFFF;

// The entries of a DACL held in bytes; nothing when the bytes are not a whole, well-formed ACL.
std::optional<std::vector<AceEntry>> ReadDaclEntries(const std::vector<BYTE>& dacl);

std::string EncodeSecurity(const ObjectSecurity& security);
// Nothing when the bytes are not a well-formed self-relative descriptor with an owner: every
// offset and size is checked against the bytes, and every entry of the DACL against the DACL.
std::optional<ObjectSecurity> DecodeSecurity(const std::string& bytes);

// What is stored for the entry: nothing when no
// descriptor is stored; a stored value that does not decode reads as owned by the administrators
// with an empty DACL (nobody gets in until an administrator sets the access list again).
// (info as for ReadEntryValue: null when the entry is not described yet).
std::optional<ObjectSecurity> ReadStoredSecurity(EntryRef entry, const struct stat* info);
// false with errno set on failure.
bool WriteStoredSecurity(EntryRef entry, const struct stat& info, const ObjectSecurity& security);

}  // namespace tavl::platform
