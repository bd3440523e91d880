// Paper sizes and printable areas of the compiled paper-size item, for the current settings.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The printable rectangle and paper size (as the model description gives them) of paper option
// `paper` at the current resolution (setting 38) and orientation (setting 7): the first area record
// for both whose condition holds, else the first for the resolution alone, returned rotated
// (offsets and sizes swapped). 1 when found; 0 leaves rectangle and size zeroed.
int LookupPaperArea(PrinterContext* context, RECT* rectangle, SIZE* size, uint16_t paper);
// The width and length (0.1 mm, cx and cy) of paper option `option`, swapped for orientation 2.
int GetPaperOptionSize(PrinterContext* context, SIZE* size, LONG_PTR option, LONG_PTR orientation);
// The width and length (0.1 mm, cx and cy) of the paper option that setting `settingId` holds (id 0:
// the compiled paper item's own setting), swapped when dmOrientation is 2. 1 or 0.
int GetPaperSizeByOrientation(PrinterContext* context, SIZE* size, uint16_t settingId);
// The size of the current source paper: a custom size from its record, others by orientation.
int GetCurrentPaperSize(PrinterContext* context, SIZE* size);
// The size of the output paper (tdmOutPaperSize); a standard paper is measured as if it were the
// source paper, and dmPaperSize is put back afterwards.
int GetOutputPaperSize(PrinterContext* context, SIZE* size);

}  // namespace tavl
