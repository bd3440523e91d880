// Least working stand-ins for the other areas' operations that the rules runtime calls.
#include "common/rules/rules_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// The platform keeps no keyboard focus yet.
void SetWindowFocus(HWND) {}

}  // namespace tavl
