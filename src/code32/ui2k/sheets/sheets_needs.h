// Operations of other areas that the property sheets call and that are not built yet; their
// stand-ins are in sheets_needs_pending.cpp (see docs/placeholders.md).
#pragma once

#include "platform/user32.h"

namespace tavl {
struct PrinterContext;

// Install state of the printer's model files; TRUE when the sheets may open.
BOOL CheckInstallState(HANDLE printer);
// Moves the old name's settings when the printer was renamed; TRUE when a rename was handled.
BOOL HandlePrinterRename(PrinterContext* context);
// Defaults of a printer's first use.
void ApplyFirstRunDefaults(const WCHAR* sectionSource, PrinterContext* context);
// The bidirectional state for a document sheet.
void GetDeviceConfigState(PrinterContext* context, int mode);
// Device tray defaults and their done flag.
bool IsBidiExApplied(PrinterContext* context);
bool IsBidiFlagSet(HANDLE printer, PrinterContext* context);
bool HasBidiCache(PrinterContext* context);
void ApplyBidiTrayDefaults(PrinterContext* context);
void ApplyBidiExDone(PrinterContext* context);
// Feature notification 17; what a module put in the reply.
int SendBidiStateNotification(PrinterContext* context, int value);
// Preset list refresh (entry 0 document sheet, 1 after an apply, 2 device sheet).
BOOL RunPresetRefresh(PrinterContext* context, int entry);
// Sends a code to the open job-control connection.
BOOL SendJobControlCode(PrinterContext* context, int code);
// Applying settings when a sheet closes.
int CommitDocumentSheet(PrinterContext* context);
int WriteOutputDevMode(PrinterContext* context);
int SaveDeviceSheet(PrinterContext* context);

namespace ui {
// The module handle of this library, kept at process attach.
HMODULE GetUiModuleHandle();
// The page procedure given to the system property sheet.
INT_PTR PropertyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace ui

}  // namespace tavl
