// Windows' inheritance of access entries from a folder to a new file or folder.
#include "security/security_inheritance.h"

#include "platform/security/advapi32.h"
#include "security/security_acl.h"

namespace tavl::platform {
namespace {

// Builds a new entry's DACL by passing each entry of the folder's DACL, in order, through
// InheritEntry, which appends none, one or two entries to a shared list that BuildAcl then
// encodes. An empty list is replaced by these defaults, since a DACL without entries would grant
// nobody anything.
std::vector<AceSpec> DefaultEntries(const SidBytes& owner) {
    return {{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, owner},
            {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, AdministratorsSid()}};
}

// Appends what one entry of the folder passes on to a new entry.
void InheritEntry(const AceEntry& entry, bool isFolder, const SidBytes& owner, std::vector<AceSpec>& out) {
    const bool objects = entry.flags & kObjectInheritAce;
    const bool containers = entry.flags & kContainerInheritAce;
    const bool propagates = !(entry.flags & kNoPropagateInheritAce);
    const bool creator = SidEquals(entry.sid, CreatorOwnerSid());
    const SidBytes sid(entry.sid, entry.sid + SidLength(entry.sid));
    const SidBytes& applied = creator ? owner : sid;
    if (!isFolder) {
        if (objects) out.push_back({entry.type, kInheritedAce, entry.mask, applied});
        return;
    }
    if (containers) {
        // The inherit flags are dropped, object-inherit included, so the entry applies to this
        // folder and goes no deeper.
        if (!propagates) {
            out.push_back({entry.type, kInheritedAce, entry.mask, applied});
        } else if (creator) {
            // Two entries are needed: this one gives the actual owner rights here, the next keeps
            // CREATOR OWNER unresolved so that deeper entries get their own owner.
            out.push_back({entry.type, kInheritedAce, entry.mask, owner});
            const BYTE onward = static_cast<BYTE>((entry.flags & kInheritBoth) | kInheritOnlyAce | kInheritedAce);
            out.push_back({entry.type, onward, entry.mask, sid});
        } else {
            // The folder's inherit-only bit is not carried over: container-inherit with
            // inherit-only (0x0A) becomes 0x12, which takes effect on the new folder.
            out.push_back({entry.type, static_cast<BYTE>((entry.flags & kInheritBoth) | kInheritedAce), entry.mask, sid});
        }
    } else if (objects && propagates) {
        out.push_back({entry.type, kObjectInheritAce | kInheritOnlyAce | kInheritedAce, entry.mask, sid});
    }
}

}  // namespace

ObjectSecurity InheritSecurity(const ObjectSecurity& folder, bool isFolder, const SidBytes& owner) {
    std::vector<AceSpec> entries;
    if (folder.dacl) {
        const std::optional<std::vector<AceEntry>> parentEntries = ReadDaclEntries(*folder.dacl);
        // A DACL that cannot be read counts as having no entries and so ends in the defaults.
        for (const AceEntry& entry : parentEntries.value_or(std::vector<AceEntry>{})) {
            InheritEntry(entry, isFolder, owner, entries);
        }
    }
    if (entries.empty()) entries = DefaultEntries(owner);
    return ObjectSecurity{owner, BuildAcl(entries)};
}

}  // namespace tavl::platform
