// Operations of other areas that the user code calls.
#pragma once

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in user_code_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Install INI -------------------------------------------------------------------------------
// The work area's InstallUserCodeGiven flag: the install INI's settings (with a user code) were
// applied in this installation.
uint32_t GetInstallUserCodeGiven(PrinterContext* context);

}  // namespace tavl
