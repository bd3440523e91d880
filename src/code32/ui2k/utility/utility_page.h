// The utility module's page messages: the setup, paper, utility, initial-settings and timer pages.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// OnPageMessage of the utility module; privateData is the module's UtilityModuleState (may be null).
// Non-zero when the message was handled.
LRESULT UtilityModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                 WPARAM wParam, LPARAM lParam, void* privateData);

}  // namespace tavl
