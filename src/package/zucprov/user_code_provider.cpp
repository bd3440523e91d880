// A user-code provider: supplies the logged-on client's user code to the driver.
//
// Answers come from "ZUCProvider.ini" in the system folder:
//   [Provider]  OpenResult=<n>  the answer of the open (default 0, opened)
//               CodeResult=<n>  the answer of every code request instead of the table below
//   [Users]     <user name>=<code>   the client's code; a user without a line has none (232)
#include <cstdint>

#include "common/user_code/user_code_provider_api.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"

namespace {

constexpr char16_t kIniName[] = u"\\ZUCProvider.ini";
constexpr DWORD kPathChars = 300;
constexpr DWORD kOpenHandle = 0x5A55;
constexpr INT kUnset = -1;

bool IniPath(char16_t* path) {
    const UINT length = GetSystemDirectoryW(path, kPathChars);
    constexpr UINT nameLength = sizeof(kIniName) / sizeof(kIniName[0]);
    if (length == 0 || length + nameLength > kPathChars) return false;
    for (UINT i = 0; i < nameLength; ++i) path[length + i] = kIniName[i];
    return true;
}

INT ReadProviderInt(const char16_t* key, INT defaultValue) {
    char16_t path[kPathChars] = {};
    if (!IniPath(path)) return defaultValue;
    return static_cast<INT>(GetPrivateProfileIntW(u"Provider", key, defaultValue, path));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) DWORD ZUCOpenUCDataA(DWORD, DWORD, DWORD, DWORD* dataHandle) {
    if (!dataHandle) return 87;
    const INT result = ReadProviderInt(u"OpenResult", 0);
    *dataHandle = result == 0 ? kOpenHandle : 0;
    return static_cast<DWORD>(result);
}

extern "C" __attribute__((visibility("default"))) DWORD ZUCCloseUCDataA(DWORD, DWORD) { return 0; }

extern "C" __attribute__((visibility("default"))) DWORD ZUCGetClientUserCodeA(DWORD dataHandle, DWORD, DWORD, DWORD,
                                                                             char* buffer, DWORD* size) {
    if (dataHandle != kOpenHandle || !buffer || !size || *size == 0) return 87;
    const INT forced = ReadProviderInt(u"CodeResult", kUnset);
    if (forced != kUnset) return static_cast<DWORD>(forced);
    char16_t user[257] = {};
    DWORD userChars = 257;
    char16_t path[kPathChars] = {};
    char16_t code[64] = {};
    if (!GetUserNameW(user, &userChars) || !IniPath(path) ||
        GetPrivateProfileStringW(u"Users", user, u"", code, 64, path) == 0) {
        return tavl::kZucNoClientCode;
    }
    const int placed = WideCharToMultiByte(CP_ACP, 0, code, -1, buffer, static_cast<int>(*size), nullptr, nullptr);
    if (placed <= 0) return 122;
    *size = static_cast<DWORD>(placed);
    return 0;
}
