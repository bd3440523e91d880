// The condition stack of a context's work area: 256 entries the rules runtime evaluates on.
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"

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
