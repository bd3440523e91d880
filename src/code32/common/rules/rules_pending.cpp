// Least working stand-ins for the other areas' operations that the rules runtime calls.
#include "common/rules/rules_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// No computation is built yet: every computed setting reads as 0, as an id without one does.
int ComputeVirtualItem(PrinterContext*, uint16_t) { return 0; }
int ComputeModelVirtualItem(PrinterContext*, uint16_t) { return 0; }

// The platform keeps no keyboard focus yet.
void SetWindowFocus(HWND) {}

}  // namespace tavl
