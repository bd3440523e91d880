// Finding the module that holds an address.
#pragma once

#include "platform/base/win_types.h"

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

extern "C" {

// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT: the
// handle of the loaded shared object whose code or data holds the address (name is that address),
// the same handle LoadLibraryW gives for it; it also answers while the object's own start-up code
// runs inside its load. Other flag sets (which would take a reference or look up a name) fail with
// ERROR_INVALID_PARAMETER; an address outside every loaded object with ERROR_MOD_NOT_FOUND.
WINAPI_EXPORT BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);

}  // extern "C"
