// The user interface's runner of item dialogs (RunItemDialog): a page as a modal dialog box, a
// nested property sheet, or a file dialog, between a push and a pop of the device mode.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

namespace ui {

// Without a language resource DLL -1; 0 for a page id without a page; else the dialog's result.
// The device mode keeps the dialog's changes only when the dialog ended accepted.
int RunItemDialogPage(PrinterContext* context, uint32_t kindMask, uint16_t pageId, HWND owner);
// Makes RunItemDialogPage the runner of RunItemDialog.
void InstallItemDialogs();

}  // namespace ui
}  // namespace tavl
