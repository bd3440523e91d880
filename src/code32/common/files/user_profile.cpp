// The user's profile folder and shell folders, asked of UserEnv.dll and SHFolder.dll.
#include "common/files/user_profile.h"

#include "common/base/owned_handles.h"
#include "platform/security/advapi32.h"
#include "platform/machine/shell.h"

namespace tavl {

namespace {

// The library is loaded for each call and freed before the call returns.
template <typename Entry>
struct LoadedEntry {
    LibraryHandle library;
    Entry entry = nullptr;

    LoadedEntry(const WCHAR* libraryName, const char* entryName)
        : library(LoadLibraryW(libraryName)) {
        if (library) entry = GetLibraryEntry<Entry>(library.Get(), entryName);
    }
};

bool OpenCallerToken(KernelHandle* token) {
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, token->Receive())) return true;
    if (GetLastError() != ERROR_NO_TOKEN) return false;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token->Receive()) != FALSE;
}

}  // namespace

bool QueryUserProfileDirectory(WCHAR* buffer, DWORD capacity) {
    const LoadedEntry<GetUserProfileDirectoryWFn> profile(u"UserEnv.dll", "GetUserProfileDirectoryW");
    if (!profile.entry) return false;
    KernelHandle token;
    if (!OpenCallerToken(&token)) return false;
    DWORD chars = capacity;
    return profile.entry(token.Get(), buffer, &chars) != FALSE;
}

bool QueryShellFolderPath(WCHAR* buffer, int csidl) {
    if (!buffer) return false;
    const LoadedEntry<SHGetFolderPathWFn> shell(u"SHFolder.dll", "SHGetFolderPathW");
    if (!shell.entry) return false;
    // S_FALSE (a folder that does not exist yet) still names the folder.
    return SUCCEEDED(shell.entry(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer));
}

}  // namespace tavl
