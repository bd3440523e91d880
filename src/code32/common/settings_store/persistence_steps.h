// Operations of other areas that the settings store calls.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; the bodies live with their own areas, or in
// persistence_pending.cpp until those areas are built (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// The device configuration cache: whether it holds a valid entry for the context's printer, its
// entry loaded into the printer-level settings, and the printer's entry deleted.
BOOL IsBidiCacheValid(PrinterContext* context);
BOOL LoadBidiCache(PrinterContext* context);
BOOL ClearBidiCache(PrinterContext* context);
// Whether the caller may write the printer's printer data.
BOOL IsPrinterDataWritable(PrinterContext* context);

}  // namespace tavl
