// DrvDocumentProperties, DrvAdvancedDocumentProperties and PrinterProperties: each sets up a call of
// the common property-sheet interface, or the silent path when no sheet is asked for.
#pragma once

#include "platform/base/win_types.h"

struct DEVMODEW;

namespace tavl {

// The full device-mode size when mode is 0 or there is no output; otherwise IDOK, IDCANCEL, or the
// negative answer of a failure.
LONG RunDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                           DWORD mode);
// The sheet with DM_ADVANCED, DM_PROMPT and DM_COPY: 1 when it ended with OK, else 0; the full size
// without an output.
LONG RunAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                   DEVMODEW* input);
// The sheet with DM_PROMPT, else the silent path; the sheet's result (1 OK, 0 cancel), or -1.
LONG DocumentPropertiesCore(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                            DWORD mode);
// The device sheet, read-only when the printer's data cannot be written; TRUE when it ended with a
// non-zero result.
BOOL ShowPrinterProperties(HWND window, HANDLE printer);

}  // namespace tavl
