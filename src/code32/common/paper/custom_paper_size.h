// The size of a custom paper: the current paper's or the output paper's, in 0.1 mm.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Which custom paper GetCustomPaperSize measures.
enum : int {
    kCustomSizeOfOutputPaper = 0,
    kCustomSizeOfCurrentPaper = 1,
};

// Width and length (cx, cy; 0.1 mm) of custom paper code `paper`. The current paper (flag 1) comes
// from its custom-size record refreshed from the device mode, or from dmPaperWidth and
// dmPaperLength for DMPAPER_USER (or without DM_PAPERSIZE), swapped in landscape. The output paper
// (flag 0) comes from its record (448) or its loaded slot, never swapped. Returns 1.
int GetCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper, int flag);
int GetCurrentCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper);
int GetOutputCustomPaperSize(PrinterContext* context, SIZE* size, LONG_PTR paper);

}  // namespace tavl
