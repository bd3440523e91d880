// The resolutions a printer offers now, as {x, y} dots-per-inch pairs.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Writes one {x, y} pair (two i32) per resolution the model offers now into buffer (when given)
// and returns their number: the options of the resolution item, or, when that item is numeric, the
// square resolutions of tdmDstResolutionBoth (a repeat of the previous pair left out). When no list
// can be built, the model record's default resolution as the single pair. Never -1.
int EnumResolutionPairs(PrinterContext* context, int32_t* buffer);
// DC_ENUMRESOLUTIONS and the cross-driver capability report.
int GetDevCapsResolutions(PrinterContext* context, int32_t* buffer);

}  // namespace tavl
