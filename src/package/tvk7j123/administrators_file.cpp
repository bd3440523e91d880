// Reading a file's owner and DACL from its self-relative security descriptor (see
// administrators_file.h). Every offset and size is checked against the bytes the system returned.
#include "administrators_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/security/advapi32.h"

namespace tvk7j123 {
namespace {

constexpr uint16_t kDaclPresent = 0x0004;
constexpr uint8_t kInheritOnly = 0x08;
constexpr uint8_t kAllowedAce = 0;
// The rights that change a file: FILE_WRITE_DATA, FILE_APPEND_DATA, FILE_WRITE_EA, DELETE,
// WRITE_DAC, WRITE_OWNER, GENERIC_ALL, GENERIC_WRITE.
constexpr uint32_t kChangingRights = 0x0002 | 0x0004 | 0x0010 | 0x00010000 | 0x00040000 | 0x00080000 | 0x10000000 |
                                     0x40000000;
// A descriptor holds a header, an owner and a DACL of at most 64 KiB.
constexpr DWORD kLargestDescriptor = 20 + 68 + 0xFFFF;

// S-1-5-32-544 and S-1-5-18.
constexpr uint8_t kAdministrators[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
constexpr uint8_t kSystem[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <size_t N>
bool SidIs(const std::vector<uint8_t>& bytes, size_t at, size_t end, const uint8_t (&sid)[N]) {
    return at <= end && end - at >= N && std::memcmp(bytes.data() + at, sid, N) == 0;
}

bool IsAdministratorsOrSystem(const std::vector<uint8_t>& bytes, size_t at, size_t end) {
    return SidIs(bytes, at, end, kAdministrators) || SidIs(bytes, at, end, kSystem);
}

}  // namespace

bool OnlyAdministratorsChange(const char16_t* path) {
    constexpr SECURITY_INFORMATION kParts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path, kParts, nullptr, 0, &needed);
    if (needed < 20 || needed > kLargestDescriptor) return false;
    std::vector<uint8_t> bytes(needed);
    if (!GetFileSecurityW(path, kParts, bytes.data(), needed, &needed) || needed != bytes.size()) return false;
    const uint16_t control = ReadU16(bytes, 2);
    const uint32_t owner = ReadU32(bytes, 4);
    const uint32_t dacl = ReadU32(bytes, 16);
    if (owner == 0 || !IsAdministratorsOrSystem(bytes, owner, bytes.size())) return false;
    // No DACL, or a null one, lets everyone change the file.
    if (!(control & kDaclPresent) || dacl == 0 || dacl > bytes.size() || bytes.size() - dacl < 8) return false;
    const size_t aclEnd = dacl + ReadU16(bytes, dacl + 2);
    if (aclEnd > bytes.size()) return false;
    const uint16_t count = ReadU16(bytes, dacl + 4);
    size_t at = dacl + 8;
    for (uint16_t i = 0; i < count; ++i) {
        if (aclEnd - at < 8) return false;
        const uint8_t type = bytes[at];
        const uint8_t flags = bytes[at + 1];
        const uint16_t size = ReadU16(bytes, at + 2);
        if (size < 8 || size > aclEnd - at) return false;
        const uint32_t mask = ReadU32(bytes, at + 4);
        if (type == kAllowedAce && !(flags & kInheritOnly) && (mask & kChangingRights) &&
            !IsAdministratorsOrSystem(bytes, at + 8, at + size)) {
            return false;
        }
        at += size;
    }
    return true;
}

}  // namespace tvk7j123
