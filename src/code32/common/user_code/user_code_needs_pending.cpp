// Least working stand-ins for operations of other areas that the user code calls.

#include "common/user_code/user_code_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

uint32_t GetInstallUserCodeGiven(PrinterContext*) { return 0; }

}  // namespace tavl
