// The utility module's actions in the property sheets.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// 250: the device information queried with the wait window over the current page, then the
// job-control items imported; 309: the EMF-spool choice; 900: the printer's gamma values queried
// and copied into the gamma settings. 1 for those actions, 0 for any other.
int UtilityAction(PrinterContext* context, uint16_t action, void* privateData);

}  // namespace tavl
