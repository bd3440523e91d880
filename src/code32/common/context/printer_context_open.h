// Opening, closing and destroying printer contexts, the printer-name query of the cache, and the
// device-mode snapshot a context keeps for the settings store.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// A context of kind 0 over the printer (CreatePrinterContext with kind-and-flags 0).
PrinterContext* OpenPrinterContext(HANDLE printer, HANDLE driverHandle, void* reserved, uint32_t accessWord);
// A context of the kind in the low byte of kindAndFlags, with the open flags of its high byte
// (kOpenNoMutex, kOpenSkipAdminTest, kOpenLoadAllSettings).
PrinterContext* OpenPrinterContextEx(HANDLE printer, HANDLE driverHandle, void* reserved, uint16_t kindAndFlags,
                                     uint32_t accessWord);
// The open sequence: a parked context that matches, else a new one cloned from the template with
// its model image, device mode and settings. Null when the context cannot be built or, for kinds
// 0-3, the model image cannot be had; nothing of a failed open is left behind.
PrinterContext* CreatePrinterContext(HANDLE printer, HANDLE driverHandle, void* reserved, uint16_t kindAndFlags,
                                     uint32_t accessWord);

// DestroyPrinterContext(context, 0).
void ClosePrinterContext(PrinterContext* context);
// DestroyPrinterContext(context, keep).
void ClosePrinterContextEx(PrinterContext* context, uint16_t keep);
// Parks the context in the context cache, or destroys it (and whatever it displaced). A non-zero
// keep says the caller took over the context's font lists: the context is then destroyed at once
// without FreeFontItemBuffers. Null does nothing. Only contexts this file opened may be passed.
void DestroyPrinterContext(PrinterContext* context, uint16_t keep);
// Destroys a context that is not parked: its snapshot, font lists (unless keep), resource DLLs,
// condition stack, feature modules, tables, device mode and work area.
void FreePrinterContext(PrinterContext* context, uint16_t keep);

// A fresh copy (FreeMemory) of the printer's name from PRINTER_INFO_2; null on any failure.
WCHAR* QueryPrinterName(HANDLE printer);

// Copies the device mode into the snapshot and gives the snapshot copies of its font lists of
// its own; 1, or 0 when the context has no device mode or snapshot buffer.
int TakeDevModeSnapshot(PrinterContext* context);
// Frees the snapshot's font-list copies and clears their settings in the snapshot; 1, or 0 when
// there is no work area or snapshot buffer.
int FreeDevModeSnapshot(PrinterContext* context);

// Forwarders of the settings-file and install code: the language section and the printer name.
const WCHAR* GetFileLanguageSection(PrinterContext* context);
const WCHAR* GetCommonIniSection(PrinterContext* context);

}  // namespace tavl
