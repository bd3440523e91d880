// The EMF-spool choice that follows the spool type and the printer's port.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// The action the common code runs when the spool type or the port may have changed.
constexpr uint16_t kActionSpoolType = 309;

// OnAction of the utility module of the libraries without pages. Action 309 writes
// tdmExtOutputEMFSpool (193): 1 when tdmSpoolType (612) is 3, or when it is 1 and the printer's port
// name begins with "USB" (in any case); else 0 (also without port information). Returns 1 for
// action 309, 0 for any other action (which changes nothing).
int ApplySpoolTypeAction(PrinterContext* context, uint16_t action, void* privateData);

}  // namespace tavl
