// The spooler's calls for code that runs inside it: leaving and resuming the client's identity.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

// Ends the calling thread's impersonation of the spooler's client and answers the client's token
// (null when the thread impersonated nobody).
WINAPI_EXPORT HANDLE RevertToPrinterSelf();
// Impersonates the token's user again and closes the token; FALSE with ERROR_INVALID_HANDLE for a
// handle that is no token.
WINAPI_EXPORT BOOL ImpersonatePrinterClient(HANDLE token);

}  // extern "C"
