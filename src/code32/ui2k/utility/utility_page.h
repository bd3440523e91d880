// The utility module's page messages: the utility page's buttons start the package's programs.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

LRESULT UtilityModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                 WPARAM wParam, LPARAM lParam, void* privateData);

}  // namespace tavl
