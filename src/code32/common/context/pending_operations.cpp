// Least working stand-ins for operations whose own areas are not built yet.
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"

// Least working stand-ins for operations whose own areas are not built yet (the steps of opening
// and closing a context that belong to the rules runtime);
// see docs/placeholders.md.
// Each keeps the final operation's name and contract so callers need no change when it is replaced.

namespace tavl {

int AllocConditionStack(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return -1;
    context->workArea->conditionDepth = 0;
    context->workArea->conditionStack = AllocArrayBlock<int32_t>(kConditionStackEntries);
    return context->workArea->conditionStack ? 0 : -1;
}

void FreeConditionStack(PrinterContext* context) {
    if (context && context->workArea) context->workArea->conditionStack.reset();
}


}  // namespace tavl
