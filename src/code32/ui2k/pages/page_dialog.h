// The dialog procedure every page of the driver runs: property-sheet pages, sub-dialogs and nested
// sheets. The context travels in lParam of WM_INITDIALOG and then lives in DWLP_USER.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;

namespace ui {

// The page procedure given to the system property sheet: at WM_INITDIALOG it adds the extra sheet
// button (or relabels OK) when the change flags ask for it and hides the page's children; every
// message then goes to PageDialogProc.
INT_PTR PropertyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog procedure of every page.
INT_PTR PageDialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Scales the page's children down to its client area (3 pixels to spare) when they do not fit,
// shows the labels and frames, enables the page and lays it out in full.
void FitPageToClient(PrinterContext* context, HWND page);
// Forgets the image item whose sub-dialog the change path opened: when forced, at PSN_APPLY and
// PSN_RESET, and at WM_COMMAND of OK, Cancel, Yes, No and Close.
void ResetItemDialogGuard(PrinterContext* context, UINT message, WPARAM wParam, LPARAM lParam, int force);
// Help for one control of the page: HELP_WM_HELP (WM_HELP) or HELP_CONTEXTMENU (WM_CONTEXTMENU)
// with the control's help id; nothing for a window that is no shown control of the page.
void ShowContextHelp(HWND page, HWND control, UINT message);

}  // namespace ui
}  // namespace tavl
