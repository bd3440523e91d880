// SIDs: the binary layout helpers and AllocateAndInitializeSid, FreeSid, GetLengthSid,
// IsValidSid and EqualSid.
#include "security/security_sid.h"

#include <cstdlib>
#include <cstring>

#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

constexpr size_t kSidHeaderBytes = 8;
constexpr size_t kMaxAllocatedSubAuthorities = 8;

const BYTE* Bytes(const void* sid) { return static_cast<const BYTE*>(sid); }

}  // namespace

bool SidValid(const void* sid) {
    return sid && Bytes(sid)[0] == kSidRevision && Bytes(sid)[1] <= kSidMaxSubAuthorities;
}

size_t SidLength(const void* sid) { return kSidHeaderBytes + 4 * size_t{Bytes(sid)[1]}; }

bool SidEquals(const void* a, const void* b) {
    return SidValid(a) && SidValid(b) && SidLength(a) == SidLength(b) && std::memcmp(a, b, SidLength(a)) == 0;
}

bool SidEquals(const void* a, const SidBytes& b) { return SidEquals(a, b.data()); }

SidBytes MakeSid(const BYTE (&authority)[6], const std::vector<DWORD>& subAuthorities) {
    SidBytes sid(kSidHeaderBytes + 4 * subAuthorities.size());
    sid[0] = kSidRevision;
    sid[1] = static_cast<BYTE>(subAuthorities.size());
    std::memcpy(&sid[2], authority, 6);
    for (size_t i = 0; i < subAuthorities.size(); ++i) {
        const DWORD value = subAuthorities[i];
        for (size_t b = 0; b < 4; ++b) sid[kSidHeaderBytes + 4 * i + b] = static_cast<BYTE>(value >> (8 * b));
    }
    return sid;
}

// The well-known SIDs are never destroyed: a library detached at exit may still check access after
// the runtime has destroyed the statics.
const SidBytes& EveryoneSid() {
    static const SidBytes* sid = new SidBytes(MakeSid({0, 0, 0, 0, 0, 1}, {SECURITY_WORLD_RID}));
    return *sid;
}

const SidBytes& AdministratorsSid() {
    static const SidBytes* sid =
        new SidBytes(MakeSid({0, 0, 0, 0, 0, 5}, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}));
    return *sid;
}

const SidBytes& SystemSid() {
    static const SidBytes* sid = new SidBytes(MakeSid({0, 0, 0, 0, 0, 5}, {18}));
    return *sid;
}

const SidBytes& CreatorOwnerSid() {
    static const SidBytes* sid = new SidBytes(MakeSid({0, 0, 0, 0, 0, 3}, {0}));
    return *sid;
}

SidBytes UserSid(const std::u16string& userName) {
    // FNV-1a over the upper-cased name, spread over the three domain sub-authorities.
    uint64_t hash = 14695981039346656037ull;
    for (WCHAR c : userName) {
        hash ^= WideToUpper(c);
        hash *= 1099511628211ull;
    }
    const DWORD low = static_cast<DWORD>(hash);
    const DWORD high = static_cast<DWORD>(hash >> 32);
    return MakeSid({0, 0, 0, 0, 0, 5}, {21, low, high, low ^ high, 1000});
}

std::string SidText(const void* sid) {
    const BYTE* bytes = Bytes(sid);
    uint64_t authority = 0;
    for (size_t i = 2; i < 8; ++i) authority = (authority << 8) | bytes[i];
    std::string text = "S-1-" + std::to_string(authority);
    for (size_t i = 0; i < bytes[1]; ++i) {
        DWORD part = 0;
        for (size_t b = 0; b < 4; ++b) part |= DWORD{bytes[kSidHeaderBytes + 4 * i + b]} << (8 * b);
        text += "-" + std::to_string(part);
    }
    return text;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Allocates a SID of count (0 to 8) sub-authorities; the caller frees it with FreeSid.
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD a0, DWORD a1,
                              DWORD a2, DWORD a3, DWORD a4, DWORD a5, DWORD a6, DWORD a7, PSID* sid) {
    if (!authority || !sid || count > kMaxAllocatedSubAuthorities) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD all[kMaxAllocatedSubAuthorities] = {a0, a1, a2, a3, a4, a5, a6, a7};
    const SidBytes bytes = MakeSid(authority->Value, std::vector<DWORD>(all, all + count));
    void* block = std::malloc(bytes.size());
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    *sid = block;
    return TRUE;
}

// Frees a SID from AllocateAndInitializeSid; returns null.
PSID FreeSid(PSID sid) {
    std::free(sid);
    return nullptr;
}

// The SID's length in bytes; 0 for an invalid SID.
DWORD GetLengthSid(PSID sid) { return SidValid(sid) ? static_cast<DWORD>(SidLength(sid)) : 0; }

BOOL IsValidSid(PSID sid) { return SidValid(sid) ? TRUE : FALSE; }

// FALSE with ERROR_INVALID_SID when either SID is invalid; FALSE with ERROR_SUCCESS when they
// differ.
BOOL EqualSid(PSID a, PSID b) {
    if (!SidValid(a) || !SidValid(b)) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return SidEquals(a, b) ? TRUE : FALSE;
}

}  // extern "C"
