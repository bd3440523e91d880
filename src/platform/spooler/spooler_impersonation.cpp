// RevertToPrinterSelf and ImpersonatePrinterClient: code the spooler runs for a client leaves the
// client's identity for the spooler's own and takes it back before it answers.
#include "platform/spooler/winsplp.h"

#include "security/security_token.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"

using namespace tavl::platform;

extern "C" {

HANDLE RevertToPrinterSelf() {
    HANDLE token = nullptr;
    if (!InSpoolerClientCall()) {
        // No spooler runs this code: the thread's impersonation ends, and nothing more.
        if (!OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, &token)) return nullptr;
        RevertToSelf();
        return token;
    }
    // Inside the spooler the client is the thread's impersonation, else the process's user (whose
    // primary token is answered); the thread then acts as the spooler itself.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, &token) &&
        !OpenProcessToken(GetCurrentProcess(), TOKEN_IMPERSONATE | TOKEN_QUERY, &token)) {
        return nullptr;
    }
    const tavl::machine::User system = SystemUser();
    ImpersonateUser(system.name, system.administrator);
    return token;
}

BOOL ImpersonatePrinterClient(HANDLE token) {
    const std::shared_ptr<TokenObject> object = LookupToken(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A process's primary token is its own identity: the thread stops impersonating.
    if (object->Kind() == TokenKind::Primary) {
        RevertToSelf();
    } else {
        ImpersonateUser(object->UserName(), object->IsAdministrator());
    }
    CloseHandle(token);
    return TRUE;
}

}  // extern "C"
