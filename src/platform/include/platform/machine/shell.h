// UserEnv and SHFolder stand-ins. The system loads them by name ("UserEnv.dll", "SHFolder.dll");
// LoadLibraryW resolves those names to this layer, so these are also found by GetProcAddress.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROFILE 0x0028
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// The profile folder of the token's user; *chars is the buffer's capacity in characters and is set
// to the size needed (with terminator). FALSE with ERROR_INSUFFICIENT_BUFFER when it does not fit.
WINAPI_EXPORT BOOL GetUserProfileDirectoryW(HANDLE token, LPWSTR buffer, LPDWORD chars);
typedef BOOL (*GetUserProfileDirectoryWFn)(HANDLE, LPWSTR, LPDWORD);

// The folder of a CSIDL into a MAX_PATH buffer; E_INVALIDARG for an unknown CSIDL.
WINAPI_EXPORT HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
typedef HRESULT (*SHGetFolderPathWFn)(HWND, int, HANDLE, DWORD, LPWSTR);

}  // extern "C"
