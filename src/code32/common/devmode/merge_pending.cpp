// Least working stand-ins for operations of other areas that merging a device mode calls.

#include "common/devmode/merge_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

bool GetPaperSizeByOrientation(PrinterContext*, LONG_PTR, LONG_PTR, int32_t*, int32_t*) { return false; }

BOOL ImportJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void QueryUserCodeProvider(PrinterContext*) {}
void LoadUserCodeDefaults(PrinterContext*) {}

}  // namespace tavl
