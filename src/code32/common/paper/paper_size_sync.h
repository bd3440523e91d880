// Keeping the paper geometry settings in step after a paper change.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Mode 1 (after a paper change): recomputes the source and output paper geometry and, where the
// output paper is fitted (a regional output paper, or scaling on with type 2), zooms to fit: the
// smaller of the width and length ratios (percent; -1 for a source side of 0) goes to tdmScaleH
// and tdmScaleV; with "same as source" output and no fitting scale both become 100. Mode 3 (4):
// when dmPaperSize (tdmOutPaperSize) is a user size 384-393, loads that custom size. Any other
// mode, or a null context: nothing.
void SyncPaperSizeItems(PrinterContext* context, uint16_t mode);

}  // namespace tavl
