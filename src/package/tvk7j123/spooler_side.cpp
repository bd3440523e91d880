// The plug-in's work in the spool folder as the spooler (see spooler_side.h).
#include "spooler_side.h"

#include <cstring>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winsplp.h"

namespace tvk7j123 {
namespace {

// Runs a piece of work with the print client's impersonation dropped, and puts a three-entry
// access list on a file. The two functions meet in the token: AsSpooler hands its work the one
// RevertToPrinterSelf returned, and GiveJobToClient reads the user's SID out of such a token. Both
// carry the last error past their clean-up, so a caller can read it after a failure.
constexpr DWORD kFileGenericRead = 0x00120089;
constexpr DWORD kLocalSystemRid = 18;

// The token's user SID, copied; empty when it cannot be read.
std::vector<BYTE> TokenUserSid(HANDLE token) {
    DWORD needed = 0;
    // With no buffer this call fails by design and only sets the size; a token that cannot be read
    // leaves needed at 0, which the next check refuses.
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    if (needed < sizeof(TOKEN_USER) || needed > 1024) return {};
    std::vector<BYTE> info(needed);
    if (!GetTokenInformation(token, TokenUser, info.data(), needed, &needed)) return {};
    TOKEN_USER user;
    std::memcpy(&user, info.data(), sizeof user);
    if (!user.User.Sid || !IsValidSid(user.User.Sid)) return {};
    const BYTE* sid = static_cast<const BYTE*>(user.User.Sid);
    // The SID pointer points into info, which ends with this function, so the bytes themselves are
    // returned.
    return std::vector<BYTE>(sid, sid + GetLengthSid(user.User.Sid));
}

}  // namespace

bool AsSpooler(const std::function<bool(HANDLE client)>& work) {
    const HANDLE client = RevertToPrinterSelf();
    const bool done = work(client);
    // Read before ImpersonatePrinterClient, which can change it.
    const DWORD error = GetLastError();
    if (client) ImpersonatePrinterClient(client);
    SetLastError(error);
    return done;
}

bool GiveJobToClient(const char16_t* path, HANDLE client) {
    std::vector<BYTE> clientSid = TokenUserSid(client);
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    PSID system = nullptr;
    bool given = false;
    if (!clientSid.empty() &&
        AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                 &administrators) &&
        AllocateAndInitializeSid(&nt, 1, kLocalSystemRid, 0, 0, 0, 0, 0, 0, 0, &system)) {
        // Large enough for the longest SID: 8 bytes of header, 76 for a 68-byte client SID, 24 for
        // the administrators and 20 for the system make 128.
        alignas(4) BYTE acl[256] = {};
        alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
        auto* list = reinterpret_cast<PACL>(acl);
        // Only the last call touches the file, so a failure before it leaves the access as it was.
        // The descriptor points at list rather than copying it, so acl must live until then.
        given = InitializeAcl(list, sizeof acl, ACL_REVISION) &&
                AddAccessAllowedAce(list, ACL_REVISION, kFileGenericRead, clientSid.data()) &&
                AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, administrators) &&
                AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, system) &&
                InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                SetSecurityDescriptorDacl(descriptor, TRUE, list, FALSE) &&
                SetFileSecurityW(path, DACL_SECURITY_INFORMATION, descriptor);
    } else if (clientSid.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    const DWORD error = GetLastError();
    if (administrators) FreeSid(administrators);
    if (system) FreeSid(system);
    SetLastError(error);
    return given;
}

}  // namespace tvk7j123
