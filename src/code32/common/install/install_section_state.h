// Whether a printer's section of the install INI (or of the model INI) still holds work.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// TRUE when the section holds nothing left to apply: no bundle, no user code (an empty one is
// work), no user or owner id, no authentication key (on models with the extended job-control
// items) and no settings-root folder; "SpoolDirectory" is not work. FALSE for a null section.
BOOL IsInstallSectionSettled(const WCHAR* iniPath, const WCHAR* section);
// The same, asking the context's model whether the authentication keys count.
BOOL IsInstallSectionSettledFor(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context);
// The install INI exists and the context's printer's section is not settled.
BOOL HasContextInstallSettings(PrinterContext* context);
// The install INI exists and the printer's section is not settled.
BOOL HasPendingInstallSettings(const WCHAR* printerName);
// The same on the model INI in the printer driver's folder.
BOOL HasPendingModelInstallSettings(const WCHAR* printerName, HANDLE printer);
// The install INI exists, holds a non-empty section for the printer, and it is not settled.
BOOL HasInstallSectionForPrinter(HANDLE printer);

}  // namespace tavl
