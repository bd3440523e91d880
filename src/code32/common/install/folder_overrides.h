// The spool-folder and settings-root overrides an install INI or model INI section may carry.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// "SpoolDirectory" (a leading "%SYSTEMDRIVE%" becomes the Windows folder's drive) of an existing
// folder short enough is stored machine-wide (HKLM "SOFTWARE\ZORVI\TavlDrv" "SpoolDirectory") when
// "SpoolDirectoryAll" is exactly "ON", else as the printer's data "SpoolDirectory"; an empty value
// with "ON" empties the machine-wide value. Both keys are deleted keeping the file's time. TRUE.
BOOL ApplySpoolDirectory(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context);
// "TAVLDirectory" (leading "%SYSTEMDRIVE%" or "%SYSTEMROOT%" expanded) of an existing folder
// becomes "_TAVLDirectory" = folder + "\_tavl"; an empty value empties it (the default root). The
// key is deleted keeping the file's time. TRUE.
BOOL ApplySettingsRootOverride(HANDLE printer, const WCHAR* section, const WCHAR* iniPath);
// ApplySettingsRootOverride on the model INI in the printer driver's folder, and on the install INI.
BOOL ApplyModelIniSettingsRoot(HANDLE printer, const WCHAR* printerName, PrinterContext* context);
BOOL ApplyInstallIniSettingsRoot(HANDLE printer, const WCHAR* printerName);

}  // namespace tavl
