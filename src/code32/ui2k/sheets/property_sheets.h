// The driver's document and device property sheets, hosted by the common property-sheet interface:
// one call per PROPSHEETUI reason, the pages of the page table, the outcome at DESTROY, and the
// document-properties path without a sheet.
#pragma once

#include "platform/dialogs/compstui.h"
#include "platform/spooler/winddiui.h"

namespace tavl {
struct PrinterContext;

namespace ui {

// DrvDocumentPropertySheets: lParam is the DOCUMENTPROPERTYHEADER at INIT (and the header itself
// on the silent path, info null). 1 handled, -1 failure (also for GET_ICON).
LONG RunDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
// DrvDevicePropertySheets: lParamInit is the DEVICEPROPERTYHEADER.
LONG RunDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);

// Adds one page per page record whose kind intersects kindMask (1 document pages, 2 the device
// page) and whose option key is not disabled; the number the interface accepted.
int AddPropertyPages(PrinterContext* context, uint32_t kindMask);

// Loads "compstui.dll", calls its CommonPropertySheetUIW and unloads it; -1 when the library or
// the entry is missing.
LONG CallCommonPropertySheetUI(HWND owner, PFNPROPSHEETUI function, LPARAM lParam, DWORD* result);

}  // namespace ui
}  // namespace tavl
