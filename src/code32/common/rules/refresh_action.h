// The refresh action that the compiled model's actions on setting 933 ask for.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Runs a refresh action: codes 1, 3 and 4 re-derive the paper-size settings (SyncPaperSizeItems
// with the code), code 2 raises change flag 0x10000000, any other code goes to the feature modules
// (RunFeatureModuleAction). Nothing for a null context.
void RunRefreshAction(PrinterContext* context, uint16_t code);

}  // namespace tavl
