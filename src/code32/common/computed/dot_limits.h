// Whether the page fits the device's dot limit at the chosen resolution, and whether the output
// paper is large.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The largest page side in dots the device takes above 600 dots per inch.
constexpr LONG_PTR kMaxPageDots = 30708;
// The resolution a page over the limit is held to.
constexpr LONG_PTR kCappedResolution = 600;

// Both sides of the output paper (settings 47, 48) are at most kMaxPageDots (unsigned).
bool IsDestPaperWithinDotLimit(PrinterContext* context);
// Both sides of the source paper (settings 40, 41), scaled or multiplied by a poster layout, are
// at most kMaxPageDots.
bool IsSourcePaperWithinDotLimit(PrinterContext* context);
// Refreshes the resolution and paper geometry settings (flag set: from the resolution, else from
// the print quality), then 0 when the page fits at the print quality, else kCappedResolution.
LONG_PTR GetResolutionCap(PrinterContext* context, int flag);
// 1 when the output paper (tdmDstPaperLengthMM, tdmDstPaperWidthMM in 0.1 mm) less a 3 mm border
// on each side covers more than 62906 mm2; 0 when either side is at most 3 mm.
int IsLargeOutputPaper(PrinterContext* context);

}  // namespace tavl
