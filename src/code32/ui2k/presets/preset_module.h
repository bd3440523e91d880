// The presets feature module of the property sheets: the preset choice and Maintenance button of
// the setup, paper and edit pages, the save dialog's checks, the maintenance dialog's buttons and
// the disabled state of those buttons.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// OnPageMessage of the presets module; privateData is the module's PresetModuleState (may be null).
LRESULT PresetPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                          WPARAM wParam, LPARAM lParam, void* privateData);
int PresetNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
