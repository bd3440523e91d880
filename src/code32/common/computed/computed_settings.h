// Computed settings: setting ids that conditions read but no device mode stores, answered by
// computation.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// The value of a computed setting id 639-830; ids without a computation give 0.
int ComputeVirtualItem(PrinterContext* context, uint16_t id);
// The value of a computed model setting: id 1238 (whether the output paper is large); every other
// id gives 0.
int ComputeModelVirtualItem(PrinterContext* context, uint16_t id);

}  // namespace tavl
