// RevertToPrinterSelf and ImpersonatePrinterClient: a printer event leaves the client's identity for
// the spooler's own and takes it back before it answers.
#include "platform/spooler/winsplp.h"

#include "security/security_token.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"

using namespace tavl::platform;

extern "C" {

HANDLE RevertToPrinterSelf() {
    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, &token)) return nullptr;
    RevertToSelf();
    return token;
}

BOOL ImpersonatePrinterClient(HANDLE token) {
    const std::shared_ptr<TokenObject> object = LookupToken(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ImpersonateUser(object->UserName(), object->IsAdministrator());
    CloseHandle(token);
    return TRUE;
}

}  // extern "C"
