// Paths of the files a printer's driver uses.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

// Paths of the files a printer's driver uses: the settings INI, the model INI, the package
// installer INI, the driver folder, the help file and the resource DLLs. A path that would not fit
// its buffer is left empty (or, for the resource DLLs, the driver folder alone), never cut.

namespace tavl {

struct PrinterContext;

// The per-printer settings INI path (settings-INI slot): the model's name when it is a full path,
// else the scope's settings folder + "\" + the name; empty when no settings folder is found, and
// empty for a file larger than kMaxIniFileBytes, which is refused (load status and last error
// ERROR_FILE_TOO_LARGE; the file is not touched).
const WCHAR* GetSettingsIniPath(PrinterContext* context);
// Whether the context's settings INI is refused for its size (GetSettingsIniPath gives no path and
// ERROR_FILE_TOO_LARGE); the last error is then ERROR_FILE_TOO_LARGE.
bool IsSettingsIniRefused(PrinterContext* context);
// Whether the file at path is larger than kMaxIniFileBytes, the reason a settings INI is refused;
// the last error is then ERROR_FILE_TOO_LARGE. False for an empty path or a missing file.
bool IsIniFileTooLarge(const WCHAR* path);
// Settings INI path of a scope (1 = the profile's folder, else the machine's) into destination of
// capacity characters; false when the folder is empty.
bool BuildSettingsIniPath(WCHAR* destination, size_t capacity, int scope, HANDLE printer);

// The model INI path (model-INI slot): the model's name when full, else driver folder + name.
const WCHAR* GetModelIniPath(PrinterContext* context);
// The same for a printer handle into a 260-character destination; null destination gives null.
WCHAR* CopyModelIniPath(HANDLE printer, WCHAR* destination);
// The package installer INI path (installer-INI slot): driver folder + the model's installer name.
const WCHAR* GetInstallIniPath(PrinterContext* context);

// The driver folder (driver-folder slot), always ending in a backslash: the driver file's folder,
// or the system folder + "\spool\drivers\w32x86\2\" when the driver cannot be read.
const WCHAR* GetDriverDirectory(PrinterContext* context);
// The same for a printer handle into a 260-character destination; null destination gives null.
WCHAR* CopyDriverDirectory(HANDLE printer, WCHAR* destination);

// The help file in the driver folder: printer data "HelpFileName" as a plain file name, else the
// language resource DLL path ending in "hlp". Overwrites the driver-folder slot.
const WCHAR* GetHelpFilePath(PrinterContext* context);
// Driver folder + the model image's resource DLL name with the language code before its '.'.
// Overwrites the driver-folder slot.
const WCHAR* GetLanguageResourceDllPath(PrinterContext* context);
// Driver folder + the resource DLL name with the 8th character from the end set to 'C' and the
// 6th and 5th to 'X'. Overwrites the driver-folder slot.
const WCHAR* GetCommonResourceDllPath(PrinterContext* context);
// The language resource DLL's name carries the code "jp".
bool IsJapaneseResourceDll(PrinterContext* context);

}  // namespace tavl
