// The entries of the user-code provider DLL, as the driver calls them. Shared by the driver and
// the provider's stand-in, so it holds plain types only.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// (0, 1, 0, out data handle) -> 0 when opened.
using ZucOpenUcDataFn = DWORD (*)(DWORD reserved1, DWORD mode, DWORD reserved2, DWORD* dataHandle);
// (data handle, 0) -> nothing the driver reads.
using ZucCloseUcDataFn = DWORD (*)(DWORD dataHandle, DWORD reserved);
// (data handle, 0, 0, 0, 32-byte buffer, in/out size) -> 0 with the client's code (ANSI, terminated),
// kZucNoClientCode when the client has none, anything else on failure.
using ZucGetClientUserCodeFn = DWORD (*)(DWORD dataHandle, DWORD reserved1, DWORD reserved2, DWORD reserved3,
                                        char* buffer, DWORD* size);

constexpr char kZucOpenEntry[] = "ZUCOpenUCDataA";
constexpr char kZucCloseEntry[] = "ZUCCloseUCDataA";
constexpr char kZucGetCodeEntry[] = "ZUCGetClientUserCodeA";
constexpr DWORD kZucNoClientCode = 232;
constexpr DWORD kZucCodeBytes = 32;

}  // namespace tavl
