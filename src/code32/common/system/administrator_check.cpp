// Whether the caller is an administrator: an access check of its effective token against a
// descriptor that grants access only to BUILTIN\Administrators.
#include <cstdint>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/system/system_tests.h"
#include "platform/security/advapi32.h"

namespace tavl {

namespace {

// The check's rights are private bits: the one entry grants 1 and 2 (mask 3) and the check asks
// for bit 1, so a token passes exactly when the Administrators entry applies to it.
constexpr DWORD kAdminAceMask = 3;
constexpr DWORD kDesiredAccess = 1;
// Room for a PRIVILEGE_SET with one entry: count 4, control 4 and one LUID with attributes 12 make
// 20 bytes.
constexpr DWORD kPrivilegeSetBytes = 20;

// Ends an impersonation this test began, and only that one.
class SelfImpersonation {
public:
    SelfImpersonation() = default;
    ~SelfImpersonation() {
        // Without the flag, this would also drop an impersonation the caller had set up before the
        // test.
        if (started_) RevertToSelf();
    }
    SelfImpersonation(const SelfImpersonation&) = delete;
    SelfImpersonation& operator=(const SelfImpersonation&) = delete;
    void Begin() { started_ = ImpersonateSelf(SecurityImpersonation) != FALSE; }

private:
    bool started_ = false;
};

bool OpenThreadQueryToken(KernelHandle* token) {
    return OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, token->Receive()) != FALSE;
}

// The caller's effective token. A thread that already impersonates keeps its impersonation and is
// tested as it is; otherwise the process's own identity is impersonated for the test.
bool OpenEffectiveToken(SelfImpersonation* impersonation, KernelHandle* token) {
    if (OpenThreadQueryToken(token)) return true;
    // Only a thread without a token goes on to the process identity. With any other error the
    // thread may well be impersonating, so the answer is no rather than a test of the wrong
    // identity.
    if (GetLastError() != ERROR_NO_TOKEN) return false;
    // AccessCheck takes impersonation tokens only, so the thread is first given an impersonation
    // copy of the process token.
    impersonation->Begin();
    if (OpenThreadQueryToken(token)) return true;
    if (GetLastError() != ERROR_NO_TOKEN) return false;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token->Receive()) != FALSE;
}

bool RunAccessCheck(HANDLE token) {
    static constexpr SID_IDENTIFIER_AUTHORITY kNtAuthority = SECURITY_NT_AUTHORITY;
    OwnedSid admins;
    if (!AllocateAndInitializeSid(&kNtAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, admins.Receive()))
        return false;

    // ACCESS_ALLOWED_ACE already counts the first DWORD of the SID, hence the subtraction. With
    // this two-part SID of 16 bytes: 8 + 12 - 4 + 16 = 32.
    const DWORD aclBytes = static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) -
                                              sizeof(DWORD) + GetLengthSid(admins.Get()));
    MemoryBlock<BYTE[]> aclBlock = AllocArrayBlock<BYTE>(aclBytes);
    MemoryBlock<BYTE[]> descriptor = AllocArrayBlock<BYTE>(SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (!aclBlock || !descriptor) return false;
    const PACL acl = reinterpret_cast<PACL>(aclBlock.get());
    // The descriptor stores pointers to the ACL and the SID, not copies, so both must live until
    // AccessCheck returns. Owner and group are set because AccessCheck rejects a descriptor
    // lacking them.
    if (!InitializeAcl(acl, aclBytes, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, kAdminAceMask, admins.Get()) ||
        !InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(descriptor.get(), TRUE, acl, FALSE) ||
        !SetSecurityDescriptorOwner(descriptor.get(), admins.Get(), FALSE) ||
        !SetSecurityDescriptorGroup(descriptor.get(), admins.Get(), FALSE) ||
        !IsValidSecurityDescriptor(descriptor.get()))
        return false;

    GENERIC_MAPPING mapping{1, 2, 0, 3};
    alignas(8) BYTE privileges[kPrivilegeSetBytes] = {};
    DWORD privilegesLength = kPrivilegeSetBytes;
    DWORD granted = 0;
    BOOL status = FALSE;
    // The return value tells whether the check ran, status whether access was granted; both must
    // hold.
    if (!AccessCheck(descriptor.get(), token, kDesiredAccess, &mapping,
                     reinterpret_cast<PRIVILEGE_SET*>(privileges), &privilegesLength, &granted,
                     &status))
        return false;
    return status != FALSE;
}

}  // namespace

bool IsUserAdministrator(const PrinterContext* context) {
    // A zero testAdministrator answers yes without looking at the token; without a context or work
    // area the real check runs.
    if (context && context->workArea && context->workArea->testAdministrator == 0) return true;
    return CheckAdministratorAccess();
}

bool CheckAdministratorAccess() {
    // Declared before the token so that it is destroyed last: the handle closes first, then the
    // impersonation ends.
    SelfImpersonation impersonation;
    KernelHandle token;
    if (!OpenEffectiveToken(&impersonation, &token)) return false;
    return RunAccessCheck(token.Get());
}

}  // namespace tavl
