// Operations of other areas that the device capabilities and paper areas call.
#pragma once

#include <cstdint>

#include "common/capabilities/capability_entry.h"
#include "platform/base/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in capabilities_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;


// ---- Model capability tables ----------------------------------------------------------------------
// The model's capability-entry table.
CapabilityTable GetCapabilityListTable();

}  // namespace tavl
