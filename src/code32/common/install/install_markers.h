// The done markers of installs: "DrvInstSet" and "BatchInstallDone" in the install INI, the
// settings INI and printer data.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Writes value as decimal text under key; TRUE.
BOOL WriteIniInt(const WCHAR* section, const WCHAR* iniPath, int value, const WCHAR* key);
// "DrvInstSet" of the section reads neither absent (default 0x7FFF) nor 0.
BOOL IsDrvInstSet(const WCHAR* iniPath, const WCHAR* section);
// "DrvInstSet" / "BatchInstallDone" = value as decimal text; TRUE.
BOOL MarkDrvInstSet(const WCHAR* iniPath, const WCHAR* section, int value);
BOOL MarkBatchInstallDone(const WCHAR* iniPath, const WCHAR* section, int value);
// "BatchInstallDone" = value into the INI and, with alsoPrinterData, into the context's printer
// data as a 4-byte REG_BINARY value; TRUE.
BOOL WriteBatchInstallDone(const WCHAR* iniPath, const WCHAR* section, int value, bool alsoPrinterData,
                           PrinterContext* context);
// Printer data "BatchInstallDone" reads as 4 bytes and is non-zero.
BOOL IsBatchInstallDone(HANDLE printer);

}  // namespace tavl
