// The UserEnv and SHFolder stand-ins: a user's profile folder and the shell's special folders.
#include <string>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

// The profile folder of a user: the machine's profiles folder (which depends on the Windows
// version) followed by the user's name.
std::u16string ProfileFolderOf(const std::u16string& userName) {
    const std::u16string own = ProfileFolder();
    return own.substr(0, own.rfind(u'\\') + 1) + userName;
}

std::u16string SystemDrive(const std::u16string&) { return WindowsFolder().substr(0, 2); }
std::u16string WindowsOf(const std::u16string&) { return WindowsFolder(); }
std::u16string SystemOf(const std::u16string&) { return SystemFolder(); }

// Where each special folder lies: a base folder followed by its place from Windows Vista on and
// before it.
struct ShellFolderRow {
    int csidl;
    std::u16string (*base)(const std::u16string& userName);
    const char16_t* current;
    const char16_t* beforeVista;
};
constexpr ShellFolderRow kShellFolders[] = {
    {CSIDL_PERSONAL, ProfileFolderOf, u"\\Documents", u"\\My Documents"},
    {CSIDL_APPDATA, ProfileFolderOf, u"\\AppData\\Roaming", u"\\Application Data"},
    {CSIDL_LOCAL_APPDATA, ProfileFolderOf, u"\\AppData\\Local", u"\\Local Settings\\Application Data"},
    {CSIDL_COMMON_APPDATA, SystemDrive, u"\\ProgramData", u"\\Documents and Settings\\All Users\\Application Data"},
    {CSIDL_WINDOWS, WindowsOf, u"", u""},
    {CSIDL_SYSTEM, SystemOf, u"", u""},
    {CSIDL_PROFILE, ProfileFolderOf, u"", u""},
};

std::u16string ShellFolder(const ShellFolderRow& row, const std::u16string& userName) {
    return row.base(userName) + (Answers().os.major >= 6 ? row.current : row.beforeVista);
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

BOOL GetUserProfileDirectoryW(HANDLE tokenHandle, LPWSTR buffer, LPDWORD chars) {
    const std::shared_ptr<TokenObject> token = LookupToken(tokenHandle);
    if (!token) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!chars) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string folder = ProfileFolderOf(token->UserName());
    const DWORD needed = static_cast<DWORD>(folder.size() + 1);
    const bool fits = buffer && *chars >= needed;
    *chars = needed;
    if (!fits) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    tavl::WideCopyN(buffer, needed, folder.c_str());
    return TRUE;
}

// A null token means the calling thread's user. The folder is answered whether or not it exists.
HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE tokenHandle, DWORD, LPWSTR path) {
    if (!path) return E_INVALIDARG;
    std::u16string userName = EffectiveUser().name;
    if (tokenHandle) {
        const std::shared_ptr<TokenObject> token = LookupToken(tokenHandle);
        if (!token) return E_INVALIDARG;
        userName = token->UserName();
    }
    for (const ShellFolderRow& row : kShellFolders) {
        if (row.csidl != csidl) continue;
        const std::u16string folder = ShellFolder(row, userName);
        if (folder.size() >= MAX_PATH) return E_FAIL;
        tavl::WideCopyN(path, MAX_PATH, folder.c_str());
        return S_OK;
    }
    path[0] = 0;
    return E_INVALIDARG;
}

}  // extern "C"
