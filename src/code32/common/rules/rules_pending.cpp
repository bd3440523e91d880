// Least working stand-ins for the other areas' operations that the rules runtime calls.
#include "common/rules/rules_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

// The paper-size settings are left as they are.
void SyncPaperSizeItems(PrinterContext*, uint16_t) {}

// No feature module is loaded, so no module answers.
void RunFeatureModuleAction(PrinterContext*, uint16_t) {}

// The platform keeps no keyboard focus yet.
void SetWindowFocus(HWND) {}

}  // namespace tavl
