// The presets feature module of the property sheets: the save dialog's checks, the maintenance
// dialog's buttons and the disabled state of those buttons.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

LRESULT PresetPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                          WPARAM wParam, LPARAM lParam, void* privateData);
int PresetNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
