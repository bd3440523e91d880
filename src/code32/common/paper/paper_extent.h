// Width and length of a paper in the context's display unit.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

struct PaperExtent {
    int32_t width;
    int32_t length;
};

// The width and length of a paper code in display units (0.1 mm or 0.01 inch): a custom size from
// its slot's record, any other paper from the compiled model's paper option. With oriented set,
// exchanged when dmOrientation is landscape. FALSE (extent 0 x 0) when the model has no such paper.
BOOL GetPaperExtent(PrinterContext* context, PaperExtent* extent, LONG_PTR paper, bool oriented);
// GetPaperExtent with the landscape exchange.
BOOL GetPaperExtentOriented(PrinterContext* context, PaperExtent* extent, LONG_PTR paper);
// GetPaperExtent in the upright form.
BOOL GetPaperExtentUpright(PrinterContext* context, PaperExtent* extent, LONG_PTR paper);

}  // namespace tavl
