// AccessCheck: a token's access to an object guarded by a security descriptor's DACL.
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/kernel32.h"
#include "security/security_acl.h"
#include "security/security_descriptor.h"
#include "security/security_sid.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kGenericRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;
// A privilege set with no privileges: its count and control words.
constexpr DWORD kEmptyPrivilegeSetBytes = 8;

bool TokenHasSid(const TokenObject& token, const BYTE* sid) {
    return UserHoldsSid(machine::User{token.UserName(), token.IsAdministrator()}, sid);
}

// What the DACL lets the token do; without a DACL (or with a null one) everything is allowed.
ACCESS_MASK AllowedRights(const AbsoluteDescriptor& descriptor, const std::vector<AceEntry>& entries,
                          const TokenObject& token, const GENERIC_MAPPING& mapping, ACCESS_MASK wanted) {
    if (!(descriptor.control & kDaclPresent) || !descriptor.dacl) return mapping.GenericAll | wanted;
    return GrantedByEntries(entries, [&token](const BYTE* sid) { return TokenHasSid(token, sid); }, mapping);
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Checks an impersonation token against the descriptor's DACL for the desired rights (no generic
// rights; MAXIMUM_ALLOWED asks for all the DACL gives). The call succeeds when its arguments are
// sound; *status then tells whether access is granted and *granted holds the rights.
BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE tokenHandle, DWORD desired, GENERIC_MAPPING* mapping,
                 PRIVILEGE_SET* privileges, LPDWORD privilegesLength, LPDWORD granted, LPBOOL status) {
    if (!mapping || !privilegesLength || !granted || !status) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<TokenObject> token = LookupToken(tokenHandle);
    if (!token) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (token->Kind() != TokenKind::Impersonation) {
        SetLastError(ERROR_NO_IMPERSONATION_TOKEN);
        return FALSE;
    }
    if (desired & kGenericRights) {
        SetLastError(ERROR_GENERIC_NOT_MAPPED);
        return FALSE;
    }
    AbsoluteDescriptor value{};
    std::optional<std::vector<AceEntry>> entries;
    if (ReadDescriptor(descriptor, value) != ERROR_SUCCESS || !DescriptorValid(value) || !value.owner ||
        !value.group) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    if ((value.control & kDaclPresent) && value.dacl) entries = ReadAces(value.dacl);
    if (!privileges || *privilegesLength < kEmptyPrivilegeSetBytes) {
        *privilegesLength = kEmptyPrivilegeSetBytes;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD noPrivileges[2] = {0, 0};
    std::memcpy(privileges, noPrivileges, sizeof(noPrivileges));

    const ACCESS_MASK wanted = desired & ~MAXIMUM_ALLOWED;
    const ACCESS_MASK allowed =
        AllowedRights(value, entries.value_or(std::vector<AceEntry>{}), *token, *mapping, wanted);
    const bool maximum = (desired & MAXIMUM_ALLOWED) != 0;
    const ACCESS_MASK rights = maximum ? allowed : wanted;
    if (rights == 0 || (allowed & wanted) != wanted) {
        *granted = 0;
        *status = FALSE;
        SetLastError(ERROR_ACCESS_DENIED);
        return TRUE;
    }
    *granted = rights;
    *status = TRUE;
    return TRUE;
}

}  // extern "C"
