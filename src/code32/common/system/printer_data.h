// Printer-data values of the driver's identity.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

// Printer-data values of the driver's identity: raw reads and writes, the driver's file names,
// the help file name, the printer and driver names, the permission word and the print-log name.

namespace tavl {

struct PrinterContext;

// GetPrinterDataW of value into buffer (size bytes); false for a null buffer or name or size 0.
bool ReadPrinterDataValue(HANDLE printer, void* buffer, DWORD size, const WCHAR* valueName);
// Reads a text value into buffer of capacity characters, zero-filled first; the last character
// is always left 0.
bool ReadPrinterDataText(HANDLE printer, const WCHAR* valueName, WCHAR* buffer, size_t capacity);

// SetPrinterDataW as REG_BINARY, REG_SZ or the given type; false for null data or name or size 0.
bool WritePrinterDataBinary(HANDLE printer, const void* data, DWORD size, const WCHAR* valueName);
bool WritePrinterDataString(HANDLE printer, const void* data, DWORD size, const WCHAR* valueName);
bool WritePrinterDataTyped(HANDLE printer, const void* data, DWORD size, DWORD type,
                           const WCHAR* valueName);

// "SPLUserModePrinterDriver" and "DriverIniFileName" from the model record (sizes without the
// terminator, each only when set), then the rendering and application DLL names. True unless one
// of the first two writes failed.
bool StoreDriverFileNames(HANDLE printer, PrinterContext* context);
// "DriverGRFileName": the driver's registered "Driver" file; false when the registry read failed.
bool StoreDriverGRFileName(PrinterContext* context);
// "DriverEDFileName": the model INI's "DriversFileName"/"DriverEDFileName" (at most 25
// characters); the write's result.
bool StoreDriverEDFileName(PrinterContext* context);
// "HelpFileName": the driver's registered "Help File"; false when the registry read failed.
bool StoreHelpFileNameValue(PrinterContext* context);

// "HelpFileName" read into buffer (size bytes); false for a null buffer or size 0.
bool LoadHelpFileNameValue(void* buffer, DWORD size, PrinterContext* context);
bool LoadPrinterHelpFileName(void* buffer, DWORD size, HANDLE printer);

// "TAVLPrinterName" and "DriverName" from PRINTER_INFO_2; true when read and written.
bool StorePrinterNameValue(HANDLE printer);
bool StoreDriverNameValue(HANDLE printer);
// "TAVLPrinterName" (at most 522 bytes) into buffer, or with a null buffer into the context's
// printer-name slot; true when read.
bool LoadPrinterNameValue(HANDLE printer, WCHAR* buffer, PrinterContext* context);
// "Permission" as REG_DWORD.
bool StorePermissionValue(HANDLE printer, const void* data, DWORD size);

// Ensures the print-log registry defaults; with flag set also writes "LogFileName", the
// registered "Driver" file name with its extension replaced by "log". True with the flag clear;
// with it set, true when the registry read succeeded.
bool InstallPrintLogSettings(bool flag, PrinterContext* context);

}  // namespace tavl
