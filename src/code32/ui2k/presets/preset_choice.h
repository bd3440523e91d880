// The preset choice of the setup, paper and edit pages and the Maintenance button beside it.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;
struct PresetModuleState;

// The preset choice (control 2023): WM_INITDIALOG lists the entries' names (item data: the entry's
// option value of tdmPresetNo) and selects the preset in use; WM_COMMAND with CBN_SELCHANGE applies
// the chosen entry when it is not the one in use. 1 for both (every notification is taken), 0 for
// other messages.
LRESULT PresetChoiceMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WORD notification);
// The Maintenance button (control 2024): its command run on the preset in use (the maintenance
// dialog opened when the command did not open it), then the printer-level settings a Refresh kept
// written back and the entry selected there applied (entry 0 when the selection is gone). 1.
LRESULT RunMaintenanceButton(PrinterContext* context, PageRecord* page, ControlRecord* button,
                             PresetModuleState* state);

}  // namespace tavl
