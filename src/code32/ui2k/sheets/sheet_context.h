// Steps the document sheet, the device sheet and the silent path share: opening and repairing the
// context, the first-run and identity steps of INIT, the bidirectional state, and the sheet's result.
#pragma once

#include "common/base/owned_handles.h"
#include "platform/dialogs/compstui.h"

namespace tavl {
struct PrinterContext;

namespace ui {

// Opens a context for the printer with the access word; null (nothing left open) without a
// ModelImage. A device mode of the wrong size or not of this driver is rebuilt from the defaults.
PrinterContext* OpenSheetContext(HANDLE printer, uint32_t accessWord);

// INIT steps after the open: a printer rename, the first-run settings of "TV22J170.ini", the
// terminal-server and administrator flags.
void RunSheetStartSteps(PrinterContext* context, HANDLE printer);

// Whether the device's default trays still wait to be applied to a document sheet.
struct BidiState {
    bool exDone = false;
    bool on = false;
    bool TrayDefaultsPending() const { return on && !exDone; }
};
BidiState ComputeBidiState(PrinterContext* context, HANDLE printer);

// The UserDefault and OS-class state flags of a document sheet or the silent path, from fMode.
void SetDocumentModeFlags(PrinterContext* context, uint32_t fMode);

// The user-code and job-stacker flags after a merge, from what was remembered before it.
void RestoreProviderFlags(PrinterContext* context, bool jobStackerInstalled, BYTE providerFlag);

// The context a sheet keeps in UserData; null when there is none.
PrinterContext* SheetContextOf(const PROPSHEETUI_INFO* info);

// Result 1 and CPSFUNC_SET_RESULT with CPSUI_OK through the sheet's callback.
void ReportSheetOk(PROPSHEETUI_INFO* info, PrinterContext* context);

// GET_INFO_HEADER of both sheets.
void FillInfoHeader(PROPSHEETUI_INFO_HEADER* header, LPWSTR printerName);

// Closes the sheet's context and forgets it.
void CloseSheetContext(PROPSHEETUI_INFO* info, PrinterContext* context);

}  // namespace ui
}  // namespace tavl
