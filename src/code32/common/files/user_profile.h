// The user's profile folder and shell folders, asked of UserEnv.dll and SHFolder.dll.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// The profile folder of the calling thread's user (the process's user when the thread does not
// impersonate) into buffer of capacity characters; false when it cannot be read.
bool QueryUserProfileDirectory(WCHAR* buffer, DWORD capacity);
// A shell folder of the given CSIDL into a 260-character buffer; false when the library or entry
// is missing, the buffer is null or the call fails.
bool QueryShellFolderPath(WCHAR* buffer, int csidl);

}  // namespace tavl
