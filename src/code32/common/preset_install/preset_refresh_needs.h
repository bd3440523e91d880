// Operations of other areas that the preset refresh calls, declared with their final contracts.
#pragma once

#include <cstdint>

#include "common/install/bundle_files.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Shows the page pageId of the context's page table as a dialog (kind flags 4: a modal dialog box);
// the dialog's result, 0 when no page has that id. The work area's confirm flag tells whether the
// user pressed OK.
int RunItemDialog(PrinterContext* context, uint32_t kindFlags, uint16_t pageId, HWND owner);

}  // namespace tavl
