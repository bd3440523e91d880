// Least working stand-ins for operations of other areas that merging a device mode calls.

#include "common/devmode/merge_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {


BOOL ImportJobControlItems(PrinterContext*, uint32_t) { return FALSE; }

}  // namespace tavl
