// The machine's well-known folders: Windows, system and temporary folders.
#include <string>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "security/security_token.h"

namespace {

// Windows' rule for folder queries: the length written without terminator, or the size needed
// with terminator when the buffer cannot hold the text.
DWORD CopyFolder(const std::u16string& folder, LPWSTR buffer, DWORD size) {
    if (!buffer || size <= folder.size()) return static_cast<DWORD>(folder.size() + 1);
    tavl::WideCopyN(buffer, size, folder.c_str());
    return static_cast<DWORD>(folder.size());
}

}  // namespace

extern "C" {

// C:\WINDOWS
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
    return CopyFolder(tavl::platform::WindowsFolder(), buffer, size);
}

// C:\WINDOWS\system32
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
    return CopyFolder(tavl::platform::SystemFolder(), buffer, size);
}

// The shared Windows folder; on this machine the same as GetWindowsDirectoryW.
UINT GetSystemWindowsDirectoryW(LPWSTR buffer, UINT size) {
    return CopyFolder(tavl::platform::WindowsFolder(), buffer, size);
}

// The process user's own temporary folder (with its final backslash), as the environment of a
// user's logon names it: "AppData\Local\Temp" in the user's profile ("Local Settings\Temp" before
// Windows Vista), whether or not it exists yet; the local system's is C:\WINDOWS\temp\. No user
// finds another's temporary files there or puts a file in another's way.
DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    const tavl::platform::MachineAnswers& answers = tavl::platform::Answers();
    const tavl::machine::User system = tavl::platform::SystemUser();
    if (answers.user.administrator && answers.user.name == system.name) {
        return CopyFolder(tavl::platform::WindowsFolder() + u"\\temp\\", buffer, size);
    }
    const char16_t* temporary = answers.os.major >= 6 ? u"\\AppData\\Local\\Temp\\" : u"\\Local Settings\\Temp\\";
    return CopyFolder(tavl::platform::ProfileFolder() + temporary, buffer, size);
}

}  // extern "C"
