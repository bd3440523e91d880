// Operations of other areas that the paper rules call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in paper_rules_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;
struct DriverDevMode;

// Paper geometry: recomputes the source (output) paper geometry settings from a paper code that
// the value map of setting id maps, with the landscape swap of the device mode's orientation.
void ComputeSourcePaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);
void ComputeOutputPaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);

// Custom paper sizes: loads the custom size of a slot (0-9) into the custom-size settings.
void LoadFreeSize(PrinterContext* context, int slot);

}  // namespace tavl
