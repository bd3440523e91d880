// Builders of file paths inside the fixed folders: settings folders, Windows and system folders,
// the printer driver's folder and folders relative to the system folder.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Each builder writes folder + "\" + name into destination (capacity characters) and returns
// destination. A null destination or name, or capacity 0, leaves destination untouched; a folder
// that cannot be found or a result that does not fit leaves the empty string.

// In the machine settings folder.
WCHAR* MakeMachineSettingsPath(WCHAR* destination, UINT capacity, const WCHAR* name,
                               const PrinterContext* context);
// In the per-user settings folder computed from the profile.
WCHAR* MakeUserSettingsPath(WCHAR* destination, UINT capacity, const WCHAR* name);
// In the Windows folder.
WCHAR* MakeWindowsFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name);
// In the system folder.
WCHAR* MakeSystemFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name);
// The driver file's folder (up to and including its last backslash) + name. When the driver
// information cannot be read destination is left as passed.
WCHAR* MakeDriverFolderPath(WCHAR* destination, UINT capacity, const WCHAR* name, HANDLE printer);
// A name beginning with k "..\" (k >= 1): the system folder without its last k components + "\" +
// the rest. Empty when k is 0 or the system folder has fewer than k backslashes.
WCHAR* MakeSystemRelativePath(WCHAR* destination, UINT capacity, const WCHAR* name);
// The shared Windows folder (GetSystemWindowsDirectoryW) into buffer; always true.
bool GetSystemWindowsFolder(WCHAR* buffer, UINT capacity);

}  // namespace tavl
