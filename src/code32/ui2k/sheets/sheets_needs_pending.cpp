// Stand-ins for the operations of sheets_needs.h until their areas are built. The page procedure only records how the sheet ends: PSN_APPLY accepts (and counts as an apply), PSN_RESET
// cancels.
#include "ui2k/sheets/sheets_needs.h"

#include "common/context/printer_context.h"
#include "platform/commctrl.h"

namespace tavl {

namespace ui {

HMODULE GetUiModuleHandle() { return nullptr; }

INT_PTR PropertyPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        return TRUE;
    }
    if (message != WM_NOTIFY) return FALSE;
    auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(page, DWLP_USER));
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (!context || !context->workArea || (code != PSN_APPLY && code != PSN_RESET)) return FALSE;
    context->workArea->dialogAccepted = code == PSN_APPLY ? 1 : 0;
    if (code == PSN_APPLY) context->workArea->sheetApplied = 1;
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

}  // namespace ui
}  // namespace tavl
