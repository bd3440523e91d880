// ShellExecuteW. The machine has no shell and no screen: each request is recorded
// (shell_execute_control.h) and answered as the shell would, without running anything.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// "open" (or a null verb) of an existing file answers a value above 32; a missing file SE_ERR_FNF;
// any other verb SE_ERR_NOASSOC. The answer is an HINSTANCE-typed number, as on Windows.
WINAPI_EXPORT HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                      LPCWSTR directory, INT showCommand);

}  // extern "C"
