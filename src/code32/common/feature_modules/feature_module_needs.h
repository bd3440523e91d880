// Operations of other areas that loading and dispatching feature modules call.
#pragma once

#include "platform/base/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in feature_module_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// User interface: starts the package's utility at the start of a document; acts only for a null
// context and message 101, and always answers 0.
LRESULT LaunchUtilityForJob(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WPARAM wParam, LPARAM lParam);

}  // namespace tavl
