// DrvPrinterEvent and DrvUpgradePrinter: the install services run for a connection, a printer's
// initialisation and a driver upgrade, in the spooler's own identity.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// ADD_CONNECTION and INITIALIZE answer the install's success; DELETE_CONNECTION and every other
// event answer TRUE.
BOOL HandlePrinterEvent(const WCHAR* printerName, INT event);
// Level 1 only: rewrites the printer data that names the driver's files; FALSE (with
// ERROR_INVALID_PARAMETER for a wrong level, a missing block or a printer that cannot be opened).
BOOL UpgradePrinterEntry(DWORD level, const BYTE* info);

}  // namespace tavl
