// Questions to the spooler about a printer: its information records, bidirectional and remote
// state, and the "AdminChange" printer-data value.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// A fresh block (the caller frees it with FreeMemory) holding PRINTER_INFO of that level, or null.
BYTE* GetPrinterInfo(HANDLE printer, DWORD level);
// A fresh block holding DRIVER_INFO of that level for the default environment, or null.
BYTE* GetPrinterDriverInfo(HANDLE printer, DWORD level);
// PRINTER_INFO_2 Attributes of the context's printer holds any of bits; false when unreadable.
bool HasPrinterAttribute(DWORD bits, const PrinterContext* context);
// The printer has bidirectional support enabled (PRINTER_ATTRIBUTE_ENABLE_BIDI).
bool IsBidiEnabled(const PrinterContext* context);
// The printer is a connection to a printer on another server (pServerName set); false when
// the information cannot be read.
bool IsRemotePrinter(const PrinterContext* context);
bool IsRemotePrinterHandle(HANDLE printer);
// Printer data "AdminChange" read as 4 bytes into *value; true only when read and not 0.
bool ReadAdminChangeValue(HANDLE printer, DWORD* value);

}  // namespace tavl
