// Noticing that a printer was given a new name and moving its per-name state.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// A local printer whose printer data "TAVLPrinterName" is missing or names another printer: the
// user's own settings follow the new name (per-user mode). A caller who may store printer data
// then moves the shared state once: the old name's sections of the machine settings INI (with its
// install record) and of the device configuration cache take the new name's place whole, the old
// sections left in place; the rename is marked, the model's bundle and the lists are refreshed and,
// unless the old record came along, the install recorded. TRUE when a rename was handled.
BOOL HandlePrinterRename(PrinterContext* context);

}  // namespace tavl
