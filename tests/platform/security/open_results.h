// What a call or an open of a file answered, as the error code the security tests compare.
#pragma once

#include <string>

#include "platform/base/kernel32.h"

namespace tavl::test {

// 0 when the call succeeded, its last error otherwise.
inline DWORD ErrorOf(BOOL succeeded) { return succeeded ? 0 : GetLastError(); }

// Opens the file with the access and creation (sharing reads) and closes it: 0, or the open's error.
inline DWORD OpenAndClose(const std::u16string& path, DWORD access, DWORD creation) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, creation, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

}  // namespace tavl::test
