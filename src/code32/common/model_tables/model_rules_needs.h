// Operations of other areas that the model's option rules call.
#pragma once

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in model_rules_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// Units and paper rules: the DMPAPER code of the regional output paper (A4, A3, Letter or Tabloid).
LONG_PTR GetRegionalOutputPaper(PrinterContext* context);

}  // namespace tavl
