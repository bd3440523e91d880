// Operations of other areas that loading and dispatching feature modules call.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// User interface: starts the package's status utility at the start of a document; acts only for a
// null context and message 101 (wParam the document's device context, lParam its printer): asks the
// renderer for the print method (escape 120) and the application-API flag (escape 126) and, unless
// the method is 5 or 7 or the flag 1, starts the utility for the printer without waiting. Always 0.
LRESULT LaunchUtilityForJob(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WPARAM wParam, LPARAM lParam);


}  // namespace tavl
