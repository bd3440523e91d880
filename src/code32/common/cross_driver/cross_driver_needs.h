// Operations of other areas that the cross-driver block calls.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in cross_driver_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Bidirectional device query -----------------------------------------------------------------
// Refreshes the device configuration without a window; 1 on success, 0 on failure.
int RefreshDeviceConfigQuiet(PrinterContext* context);

}  // namespace tavl
