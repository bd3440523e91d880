// Least working stand-ins for the other areas' operations that the paper geometry and the
// computed settings call.
#include "common/devmode/geometry_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// No compiled paper area is read yet: every look-up finds nothing.
int LookupPaperArea(PrinterContext*, RECT*, SIZE*, uint16_t) { return 0; }
int GetOutputPaperSize(PrinterContext*, SIZE*) { return 0; }

}  // namespace tavl
