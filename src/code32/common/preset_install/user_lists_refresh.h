// Bringing a printer's preset, quality, stamp and custom-size lists in step with its files.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Saves the printer settings (not for a remote printer), re-syncs the per-printer INI keys and
// refreshes the preset, quality, stamp and custom-size lists. TRUE.
BOOL RefreshUserLists(HANDLE printer, PrinterContext* context);

}  // namespace tavl
