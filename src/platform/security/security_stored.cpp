// Stored security descriptors: the self-relative binary form and its bounds-checked reader.
#include "security/security_stored.h"

#include "security/security_generation.h"

#include <cstring>

#include "machine/entry_store.h"
#include "platform/security/advapi32.h"
#include "security/security_acl.h"

namespace tavl::platform {
namespace {

constexpr BYTE kDescriptorRevision = 1;
constexpr WORD kControlDaclPresent = 0x0004;
constexpr WORD kControlSelfRelative = 0x8000;

// A SID that lies whole inside the bytes from offset.
std::optional<SidBytes> SidAt(const std::string& bytes, DWORD offset) {
    constexpr size_t kSidHeaderBytes = 8;
    if (offset < sizeof(SelfRelativeHeader) || offset > bytes.size() || bytes.size() - offset < kSidHeaderBytes) {
        return std::nullopt;
    }
    const BYTE* sid = reinterpret_cast<const BYTE*>(bytes.data()) + offset;
    if (!SidValid(sid) || SidLength(sid) > bytes.size() - offset) return std::nullopt;
    return SidBytes(sid, sid + SidLength(sid));
}

// An ACL that lies whole inside the bytes from offset and whose entries lie inside it.
std::optional<std::vector<BYTE>> AclAt(const std::string& bytes, DWORD offset) {
    if (offset < sizeof(SelfRelativeHeader) || offset > bytes.size() || bytes.size() - offset < sizeof(ACL)) {
        return std::nullopt;
    }
    ACL header{};
    std::memcpy(&header, bytes.data() + offset, sizeof(header));
    if (header.AclSize < sizeof(ACL) || header.AclSize > bytes.size() - offset) return std::nullopt;
    std::vector<BYTE> acl(bytes.begin() + offset, bytes.begin() + offset + header.AclSize);
    if (!ReadDaclEntries(acl)) return std::nullopt;
    return acl;
}

}  // namespace

std::optional<std::vector<AceEntry>> ReadDaclEntries(const std::vector<BYTE>& dacl) {
    ACL header{};
    if (dacl.size() < sizeof(header)) return std::nullopt;
    std::memcpy(&header, dacl.data(), sizeof(header));
    if (header.AclSize > dacl.size()) return std::nullopt;
    return ReadAces(dacl.data());
}

std::string EncodeSecurity(const ObjectSecurity& security) {
    SelfRelativeHeader header{kDescriptorRevision, 0, kControlSelfRelative, 0, 0, 0, 0};
    header.ownerOffset = sizeof(header);
    if (security.dacl) {
        header.control |= kControlDaclPresent;
        header.daclOffset = static_cast<DWORD>(sizeof(header) + security.owner.size());
    }
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(security.owner.begin(), security.owner.end());
    if (security.dacl) bytes.append(security.dacl->begin(), security.dacl->end());
    return bytes;
}

std::optional<ObjectSecurity> DecodeSecurity(const std::string& bytes) {
    SelfRelativeHeader header{};
    if (bytes.size() < sizeof(header) || bytes.size() > kMaxStoredSecurityBytes) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (header.revision != kDescriptorRevision || !(header.control & kControlSelfRelative)) return std::nullopt;
    std::optional<SidBytes> owner = SidAt(bytes, header.ownerOffset);
    if (!owner) return std::nullopt;
    ObjectSecurity security{std::move(*owner), std::nullopt};
    // A present DACL at offset 0 is a null DACL.
    if ((header.control & kControlDaclPresent) && header.daclOffset != 0) {
        security.dacl = AclAt(bytes, header.daclOffset);
        if (!security.dacl) return std::nullopt;
    }
    return security;
}

std::optional<ObjectSecurity> ReadStoredSecurity(EntryRef entry, const struct stat* info) {
    const std::string bytes = ReadEntryValue(kSecurityValue, entry, info, kMaxStoredSecurityBytes);
    if (bytes.empty()) return std::nullopt;
    std::optional<ObjectSecurity> security = DecodeSecurity(bytes);
    if (!security) return ObjectSecurity{AdministratorsSid(), BuildAcl({})};
    return security;
}

bool WriteStoredSecurity(EntryRef entry, const struct stat& info, const ObjectSecurity& security) {
    const bool written = WriteEntryValue(kSecurityValue, entry, info, EncodeSecurity(security));
    // Only folders pass their security on. Counted even when the write failed part way: the old
    // value may be gone.
    if (S_ISDIR(info.st_mode)) CountSecurityChange();
    return written;
}

}  // namespace tavl::platform
