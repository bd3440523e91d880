// ACLs in their binary layout: a bounds-checked reader of the access entries.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/security/advapi32.h"
#include "security/security_sid.h"

namespace tavl::platform {

constexpr BYTE kAccessDeniedAceType = 0x1;
constexpr BYTE kObjectInheritAce = 0x1;
constexpr BYTE kContainerInheritAce = 0x2;
constexpr BYTE kNoPropagateInheritAce = 0x4;
constexpr BYTE kInheritOnlyAce = 0x8;
constexpr BYTE kInheritedAce = 0x10;
constexpr BYTE kValidInheritFlags = 0x1F;
// Inherited by both child objects and child containers.
constexpr BYTE kInheritBoth = kObjectInheritAce | kContainerInheritAce;
constexpr BYTE kAclRevision = 2;

// One access entry of an ACL, pointing into the ACL's bytes.
struct AceEntry {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    const BYTE* sid;  // valid SID for allowed and denied entries
};

// An access entry with its own SID, for building ACLs.
struct AceSpec {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    SidBytes sid;
};

// The bytes of an ACL (revision 2) holding the entries in order; empty when they would not fit
// the ACL's 16-bit size.
std::vector<BYTE> BuildAcl(const std::vector<AceSpec>& entries);

// The entries of an ACL; empty when the header or any entry lies outside the ACL's size, an
// entry's SID is invalid, or the revision is unknown.
std::optional<std::vector<AceEntry>> ReadAces(const void* acl);

// Replaces the generic rights of a mask by the specific rights the mapping gives them.
ACCESS_MASK MapGenericRights(ACCESS_MASK mask, const GENERIC_MAPPING& mapping);

// The rights the entries give to whoever holds the SIDs for which holds(sid) is true: entries
// apply in order, a right denied before it is allowed stays denied; inherit-only entries do not
// apply to the object itself.
ACCESS_MASK GrantedByEntries(const std::vector<AceEntry>& entries, const std::function<bool(const BYTE*)>& holds,
                             const GENERIC_MAPPING& mapping);

}  // namespace tavl::platform
