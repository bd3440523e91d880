// Operations of other areas that the device query calls.
#pragma once

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in bidi_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Common-module INI and model database ------------------------------------------------------
// The model name of the driver: section "Models" of the model INI, key = the driver name, at most
// 32 characters with leading blanks skipped, read anew into the work area's model-name text; null
// when empty.
const WCHAR* GetModelName(PrinterContext* context);

}  // namespace tavl
