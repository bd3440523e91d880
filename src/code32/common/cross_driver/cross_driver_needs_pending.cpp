// Least working stand-ins for operations of other areas that the cross-driver block calls.

#include "common/cross_driver/cross_driver_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

int RefreshDeviceConfigQuiet(PrinterContext*) { return 0; }

}  // namespace tavl
