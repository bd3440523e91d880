// ACLs: InitializeAcl, AddAccessAllowedAce(Ex) and the bounds-checked reader of their entries.
#include "security/security_acl.h"

#include <cstring>

#include "platform/base/kernel32.h"
#include "security/security_sid.h"

namespace tavl::platform {
namespace {

// Builds, extends and reads access control lists stored as one block of bytes: a header, then
// variable-length entries back to back. One walk steps from entry to entry by each entry's own
// size; reading uses it to collect entries, and appending uses it to find where the next one goes.
// Appending therefore needs a block whose header is already set up. The rights evaluation works on
// the collected entries and turns their masks into specific rights before combining them.
constexpr size_t kAceHeaderBytes = 4;
constexpr size_t kAllowedAceFixedBytes = 8;  // header and mask, the SID follows
constexpr DWORD kMaxAclBytes = 0xFFFF;

// A range test, so revision 3, between ACL_REVISION (2) and ACL_REVISION_DS (4), passes too.
bool KnownAclRevision(DWORD revision) { return revision >= ACL_REVISION && revision <= ACL_REVISION_DS; }

// Copies the header out, so the caller's pointer needs no particular alignment; acl must not be
// null.
ACL ReadHeader(const void* acl) {
    ACL header{};
    std::memcpy(&header, acl, sizeof(header));
    return header;
}

// Walks the entries of an ACL, checking each against the ACL's size and each SID against its
// entry; gives the end of the last entry, or nothing when the ACL is malformed.
std::optional<size_t> WalkAces(const void* acl, std::vector<AceEntry>* entries) {
    if (!acl) return std::nullopt;
    const ACL header = ReadHeader(acl);
    if (!KnownAclRevision(header.AclRevision) || header.AclSize < sizeof(ACL)) return std::nullopt;
    const BYTE* bytes = static_cast<const BYTE*>(acl);
    size_t offset = sizeof(ACL);
    for (WORD i = 0; i < header.AceCount; ++i) {
        if (offset + kAceHeaderBytes > header.AclSize) return std::nullopt;
        ACE_HEADER ace{};
        std::memcpy(&ace, bytes + offset, sizeof(ace));
        // The lower bound also keeps the walk moving: an entry of size 0 would leave offset where
        // it is.
        if (ace.AceSize < kAceHeaderBytes || offset + ace.AceSize > header.AclSize) return std::nullopt;
        // Entries of other types are stepped over by their size and never reach the caller's list.
        if (ace.AceType == ACCESS_ALLOWED_ACE_TYPE || ace.AceType == kAccessDeniedAceType) {
            const BYTE* sid = bytes + offset + kAllowedAceFixedBytes;
            // The size test comes first because 8 bytes is the smallest SID: its fixed part,
            // including the sub-authority count that gives its length, must lie inside the entry
            // before it is read.
            if (ace.AceSize < kAllowedAceFixedBytes + 8 || !SidValid(sid) ||
                kAllowedAceFixedBytes + SidLength(sid) > ace.AceSize) {
                return std::nullopt;
            }
            ACCESS_MASK mask = 0;
            std::memcpy(&mask, bytes + offset + kAceHeaderBytes, sizeof(mask));
            if (entries) entries->push_back(AceEntry{ace.AceType, ace.AceFlags, mask, sid});
        }
        offset += ace.AceSize;
    }
    return offset;
}

// Every check precedes the first write, so a failed call leaves the ACL as it was.
BOOL AddAllowedAce(PACL acl, DWORD revision, DWORD flags, DWORD mask, PSID sid) {
    if (!acl || !KnownAclRevision(revision) || (flags & ~DWORD{kValidInheritFlags})) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ACL header = ReadHeader(acl);
    const std::optional<size_t> used = WalkAces(acl, nullptr);
    if (!used) {
        SetLastError(ERROR_INVALID_ACL);
        return FALSE;
    }
    if (!SidValid(sid)) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    const size_t aceBytes = kAllowedAceFixedBytes + SidLength(sid);
    // With a 12-byte SID the entry takes 20 bytes, so an empty ACL needs a size of at least 8 + 20
    // = 28. Passing this test also means aceBytes fits the entry's 16-bit size field.
    if (*used + aceBytes > header.AclSize || header.AceCount == 0xFFFF) {
        SetLastError(ERROR_ALLOTTED_SPACE_EXCEEDED);
        return FALSE;
    }
    BYTE* place = reinterpret_cast<BYTE*>(acl) + *used;
    const ACE_HEADER ace{ACCESS_ALLOWED_ACE_TYPE, static_cast<BYTE>(flags), static_cast<WORD>(aceBytes)};
    std::memcpy(place, &ace, sizeof(ace));
    std::memcpy(place + kAceHeaderBytes, &mask, sizeof(mask));
    std::memcpy(place + kAllowedAceFixedBytes, sid, SidLength(sid));
    ACL updated = header;
    updated.AceCount = static_cast<WORD>(header.AceCount + 1);
    // The ACL's revision is only ever raised; adding with a lower one keeps the higher.
    if (revision > updated.AclRevision) updated.AclRevision = static_cast<BYTE>(revision);
    std::memcpy(acl, &updated, sizeof(updated));
    return TRUE;
}

}  // namespace

std::vector<BYTE> BuildAcl(const std::vector<AceSpec>& entries) {
    size_t size = sizeof(ACL);
    for (const AceSpec& entry : entries) size += kAllowedAceFixedBytes + entry.sid.size();
    // Both limits keep the WORD casts below lossless. An empty result means failure, since an
    // empty entry list still yields an 8-byte ACL.
    if (size > kMaxAclBytes || entries.size() > 0xFFFF) return {};
    std::vector<BYTE> bytes(size);
    const ACL header{kAclRevision, 0, static_cast<WORD>(size), static_cast<WORD>(entries.size()), 0};
    std::memcpy(bytes.data(), &header, sizeof(header));
    size_t offset = sizeof(ACL);
    for (const AceSpec& entry : entries) {
        const ACE_HEADER ace{entry.type, entry.flags, static_cast<WORD>(kAllowedAceFixedBytes + entry.sid.size())};
        std::memcpy(&bytes[offset], &ace, sizeof(ace));
        std::memcpy(&bytes[offset + kAceHeaderBytes], &entry.mask, sizeof(entry.mask));
        std::memcpy(&bytes[offset + kAllowedAceFixedBytes], entry.sid.data(), entry.sid.size());
        offset += ace.AceSize;
    }
    return bytes;
}

std::optional<std::vector<AceEntry>> ReadAces(const void* acl) {
    std::vector<AceEntry> entries;
    // A malformed entry discards those collected before it; an ACL with no entries gives an empty
    // list instead.
    if (!WalkAces(acl, &entries)) return std::nullopt;
    return entries;
}

ACCESS_MASK MapGenericRights(ACCESS_MASK mask, const GENERIC_MAPPING& mapping) {
    struct Row {
        ACCESS_MASK generic;
        ACCESS_MASK GENERIC_MAPPING::*specific;
    };
    static constexpr Row kRows[] = {
        {GENERIC_READ, &GENERIC_MAPPING::GenericRead},
        {GENERIC_WRITE, &GENERIC_MAPPING::GenericWrite},
        {GENERIC_EXECUTE, &GENERIC_MAPPING::GenericExecute},
        {GENERIC_ALL, &GENERIC_MAPPING::GenericAll},
    };
    ACCESS_MASK result = mask;
    for (const Row& row : kRows) {
        result &= ~row.generic;
        // Tests the original mask, not result. For example, 0x80010000 with GenericRead 0x00120089
        // loses the generic bit and becomes 0x00130089.
        if (mask & row.generic) result |= mapping.*row.specific;
    }
    return result;
}

ACCESS_MASK GrantedByEntries(const std::vector<AceEntry>& entries, const std::function<bool(const BYTE*)>& holds,
                             const GENERIC_MAPPING& mapping) {
    ACCESS_MASK allowed = 0;
    ACCESS_MASK denied = 0;
    for (const AceEntry& entry : entries) {
        if ((entry.flags & kInheritOnlyAce) || !holds(entry.sid)) continue;
        const ACCESS_MASK rights = MapGenericRights(entry.mask, mapping);
        // The first matching entry to mention a right settles it. Denying 0x2 and then allowing
        // 0x3 gives 0x1; in the opposite order the result is 0x3.
        if (entry.type == kAccessDeniedAceType) denied |= rights & ~allowed;
        else allowed |= rights & ~denied;
    }
    return allowed;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// An empty ACL of size bytes (rounded down to a multiple of 4; 8 to 65535) and revision 2 or 4.
BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision) {
    const DWORD aligned = size & ~DWORD{3};
    if (!acl || !KnownAclRevision(revision) || aligned > kMaxAclBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Judged after rounding: 11 bytes become 8 and suffice, while 7 become 4 and fail.
    if (aligned < sizeof(ACL)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // Only the header is written; bytes after it keep their old content, which the walk ignores
    // while AceCount is 0.
    const ACL header{static_cast<BYTE>(revision), 0, static_cast<WORD>(aligned), 0, 0};
    std::memcpy(acl, &header, sizeof(header));
    return TRUE;
}

// Appends an allowed entry; FALSE with ERROR_ALLOTTED_SPACE_EXCEEDED when the ACL has no room.
BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid) {
    return AddAllowedAce(acl, revision, 0, mask, sid);
}

BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD flags, DWORD mask, PSID sid) {
    return AddAllowedAce(acl, revision, flags, mask, sid);
}

}  // extern "C"
