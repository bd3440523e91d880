// The stamp dialogs: the opening requests of the layout page's buttons and the text stamp's font.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

namespace edit {

// WM_INITDIALOG of a page of the module, before its controls are attached: a requested reset runs
// the named Default button's actions and starts the texts empty with the dialog's face; a requested
// title replaces the dialog's; a stamp dialog sets the stamp kind to its own.
void InitStampDialog(PrinterContext* context, PageRecord* page);
// The text stamp's font choice and its Default button; 1 when handled.
LRESULT StampFontMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                         WPARAM wParam, LPARAM lParam);

}  // namespace edit
}  // namespace tavl
