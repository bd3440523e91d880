// The entry that shows one item's sub-dialog, nested sheet or file dialog. The dialogs live in the
// user-interface library, which installs its runner when it is loaded; without one (a library that
// shows no dialogs) every item dialog answers 0.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

using ItemDialogRunner = int (*)(PrinterContext* context, uint32_t kindMask, uint16_t pageId, HWND owner);

// Installs the runner RunItemDialog hands its calls to; null removes it.
void InstallItemDialogRunner(ItemDialogRunner runner);

// Shows the page pageId of the context's page table as a dialog of the kinds in kindMask (4 a modal
// dialog box, 0x20 or 0xF0 a nested sheet; file-dialog pages by their own kind); the dialog's
// result, 0 when no page has that id or no runner is installed. The work area's confirm flag tells
// whether the user pressed OK.
int RunItemDialog(PrinterContext* context, uint32_t kindMask, uint16_t pageId, HWND owner);

}  // namespace tavl
