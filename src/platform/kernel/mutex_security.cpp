// The security of named mutexes: their default list, the check of an open, and its record in the
// lock file.
#include "kernel/mutex_security.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/kernel32.h"
#include "security/security_objects.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

// Builds, checks and stores the access list of a named mutex. GrantMutexAccess takes the optional
// record that ReadMutexRecord returns, so a mutex with no record is open to full mutex access
// while a damaged one is closed by its empty list. On disk a record is a fixed header at
// kMutexSecurityOffset followed directly by the encoded descriptor, and the reader checks the
// header before it relies on the size in it.
constexpr uint32_t kSecurityRecordMagic = 0x43455353;  // "SSEC"
constexpr uint32_t kKeptBySpoolerFlag = 0x1;

// The record's header in the lock file, followed by the self-relative descriptor.
struct SecurityRecordHeader {
    uint32_t magic;
    uint32_t flags;
    uint32_t size;
    uint32_t reserved;
};
// The struct is copied to and from the file as raw bytes, so its size also fixes where the
// descriptor starts: 64 + 16 = byte 80.
static_assert(sizeof(SecurityRecordHeader) == 16);

// The generic rights of a mutex, as Windows maps them.
constexpr GENERIC_MAPPING kMutexGenericMapping = {0x00020001, 0x00020000, 0x00120000, MUTEX_ALL_ACCESS};

}  // namespace

ObjectSecurity DefaultMutexSecurity(const machine::User& creator) {
    const SidBytes owner = CreatorSid(creator);
    return ObjectSecurity{owner, BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, MUTEX_ALL_ACCESS, owner},
                                           {ACCESS_ALLOWED_ACE_TYPE, 0, MUTEX_ALL_ACCESS, SystemSid()}})};
}

MutexGrant GrantMutexAccess(const std::optional<MutexRecord>& record, const machine::User& user, ACCESS_MASK desired) {
    if (desired & ACCESS_SYSTEM_SECURITY) return {ERROR_PRIVILEGE_NOT_HELD, 0};
    // MAXIMUM_ALLOWED is a request, not a right, so it is removed before the subset test below.
    const ACCESS_MASK wanted = MapGenericRights(desired & ~MAXIMUM_ALLOWED, kMutexGenericMapping);
    const ACCESS_MASK allowed = record ? GrantedRights(record->security, user) & MUTEX_ALL_ACCESS : MUTEX_ALL_ACCESS;
    const ACCESS_MASK rights = (desired & MAXIMUM_ALLOWED) ? allowed : wanted;
    // Rights named beside MAXIMUM_ALLOWED must still be granted. If the list allows only
    // 0x00020000, MAXIMUM_ALLOWED alone yields that, but with GENERIC_READ (0x00020001) it is
    // refused.
    if (rights == 0 || (allowed & wanted) != wanted) return {ERROR_ACCESS_DENIED, 0};
    return {0, rights};
}

bool WriteMutexRecord(int fd, const MutexRecord& record) {
    const std::string descriptor = EncodeSecurity(record.security);
    const SecurityRecordHeader header{kSecurityRecordMagic, record.keptBySpooler ? kKeptBySpoolerFlag : 0,
                              static_cast<uint32_t>(descriptor.size()), 0};
    std::string bytes(sizeof header, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes += descriptor;
    // A short write counts as failure.
    return pwrite(fd, bytes.data(), bytes.size(), kMutexSecurityOffset) == static_cast<ssize_t>(bytes.size());
}

std::optional<MutexRecord> ReadMutexRecord(int fd) {
    SecurityRecordHeader header{};
    const ssize_t read = pread(fd, &header, sizeof header, kMutexSecurityOffset);
    if (read <= 0) return std::nullopt;
    const auto damaged = [] { return MutexRecord{ObjectSecurity{AdministratorsSid(), BuildAcl({})}, false}; };
    if (read != static_cast<ssize_t>(sizeof header) || header.magic != kSecurityRecordMagic ||
        header.size > kMaxStoredSecurityBytes) {
        return damaged();
    }
    std::string descriptor(header.size, '\0');
    if (pread(fd, descriptor.data(), descriptor.size(), kMutexSecurityOffset + static_cast<off_t>(sizeof header)) !=
        static_cast<ssize_t>(descriptor.size())) {
        return damaged();
    }
    std::optional<ObjectSecurity> security = DecodeSecurity(descriptor);
    if (!security) return damaged();
    return MutexRecord{std::move(*security), (header.flags & kKeptBySpoolerFlag) != 0};
}

}  // namespace tavl::platform
