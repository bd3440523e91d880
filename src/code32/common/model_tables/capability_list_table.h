// The capability-entry table: which values of a setting are selectable, and the conditions of each.
#pragma once

#include "common/capabilities/capability_entry.h"

namespace tavl {

// The model family's table, read-only. Sort types follow the model's own sort items; punch and
// staple types follow the finisher the device has installed; the paper sources, output papers,
// output trays and media types offer each value the option value table names for the setting that
// the model's item of the setting offers now.
CapabilityTable GetCapabilityListTable();

}  // namespace tavl
