// Noticing that a printer was given a new name and moving its per-name state.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// A local printer whose printer data "TAVLPrinterName" is missing or names another printer: its
// device configuration cache section is copied to the new name and the keys of its settings INI
// section (the user's lists) that the new name lacks are added, the old sections left in place;
// the model's bundle and the lists are refreshed and the install recorded. TRUE when a rename was
// handled.
BOOL HandlePrinterRename(PrinterContext* context);

}  // namespace tavl
