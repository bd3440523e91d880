// The printer's and driver's names and the INI language section of a context.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The printer-name slot, filled from PRINTER_INFO_2 when empty; on Windows Vista or later a name
// beginning with two backslashes becomes \\<shortServerName>\<printerName> of the "DsSpooler"
// printer data when both are set. Empty (and retried next time) when the printer cannot be read.
const WCHAR* GetPrinterName(PrinterContext* context);
// pPrinterName (with the same rebuild) into destination when shorter than limit characters; the
// destination is left as it was when the name cannot be read or does not fit. Null for null.
WCHAR* CopyPrinterName(HANDLE printer, WCHAR* destination, size_t limit);
// pPrinterName, without rebuild, into a 261-character destination; false when unreadable.
bool CopyPrinterInfoName(HANDLE printer, WCHAR* destination);

// The driver-name slot: pDriverName, else the model record's fallback text.
const WCHAR* GetDriverName(PrinterContext* context);
// The same into a 261-character destination with the template model record; null for null.
WCHAR* CopyDriverName(HANDLE printer, WCHAR* destination);

// At context creation: the language code of the driver's registered help file (context kind 1) or
// of printer data "HelpFileName" (other kinds) into the language-section slot.
void InitLanguageSection(PrinterContext* context);
// The code of the language in setting 169, copied into the language-section slot.
const WCHAR* GetLanguageSection(PrinterContext* context);

}  // namespace tavl
