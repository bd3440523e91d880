// The machine's well-known folders: Windows, system and temporary folders.
#include <string>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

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

// C:\WINDOWS\temp\ (with its final backslash).
DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    return CopyFolder(tavl::platform::WindowsFolder() + u"\\temp\\", buffer, size);
}

}  // extern "C"
