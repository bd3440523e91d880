// The resolutions a printer offers now, as {x, y} dots-per-inch pairs.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// How the resolutions are written: an {x, y} pair of i32 each, or the id of its resolution table
// row as one i32 (a pair the table lacks is left out).
enum class ResolutionListForm { Pairs, Ids };

// Writes the resolutions the model offers now into buffer (when given) in the form asked and
// returns their number: the options of the resolution item, or, when that item is numeric, the
// square resolutions of tdmDstResolutionBoth (a repeat of the previous pair left out). When no list
// can be built, the model record's default resolution as the single pair. Never -1.
int EnumResolutionPairs(PrinterContext* context, int32_t* buffer, ResolutionListForm form);
// DC_ENUMRESOLUTIONS and the cross-driver capability report: pairs, or ids in the application
// library's build.
int GetDevCapsResolutions(PrinterContext* context, int32_t* buffer);

}  // namespace tavl
