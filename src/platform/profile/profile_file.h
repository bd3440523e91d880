// Reading an INI file from the host into a ProfileDocument (through the process's parsed copy), and
// changing it under a lock shared by every process of the machine.
#pragma once

#include <functional>
#include <string>

#include "platform/base/win_types.h"
#include "profile/profile_cache.h"
#include "profile/profile_document.h"

namespace tavl::platform::profile {

// Calls read with the INI file a profile call names (a name without a folder is a file in the
// Windows folder, a null name win.ini there): the process's parsed copy when the file has not
// changed since, else the file read and indexed afresh. False with the Windows error
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED for an empty name, ...) when it
// cannot be read. section (or null) names the one section read calls for: a process that only
// reads a large file keeps its index and the sections it used, read back from the file as calls
// ask for them.
bool ReadProfile(const WCHAR* windowsPath, const WCHAR* section,
                 const std::function<void(const ProfileDocument&)>& read, DWORD& error);

// Read-modify-write of the INI file a profile call names: holds the machine-wide lock of the file,
// takes its current content (a missing file is an empty document), lets change edit the document
// and, when change returns true or the file is missing, writes the result: the changed tail in
// place when the change lies near the file's end, else a new file beside it renamed over it. False
// with the Windows error when the path cannot be mapped, the folder is missing, the file is
// read-only or the write fails.
bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error);
// Whether the existing, writable INI file already holds what a write would leave (holds answers
// that from its content): such a write leaves the file's text as it is and touches nothing, neither
// the file's lock nor the file. False whenever that is not certain.
bool ProfileAlreadyHolds(const WCHAR* windowsPath, const WCHAR* section,
                         const std::function<bool(const ProfileDocument&)>& holds);

}  // namespace tavl::platform::profile
