// Control bindings made once per context, the list refresh after the options of a list changed, and
// the reset of window procedures another application put on the page's child windows.
#pragma once

#include <cstdint>

#include "common/settings/setting_item.h"
#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;

// One control of a page to refill: page id 0 ends a list.
struct PageControlRef {
    uint16_t pageId;
    uint16_t controlId;
};

// The value map of the preset number: stored -1 is option 118 (no preset), 0 to 15 are 119 to 134.
const ValueMapEntry* GetPresetValueMap();

// Prepares the context's settings and controls before the first page binds its controls: the
// settings' run-time flags, the controls' flags, the preset value map, the option keys copies of a
// control share, the converted kind data of the colour sample and the stamp preview, and the
// settings that share a device-mode field.
void InitControlBindings(PrinterContext* context);
// Re-runs the kind's OnInit of each listed control whose page is open, which refills a list.
void ReinitPageControls(PrinterContext* context, const PageControlRef* controls);

void RefreshSourceTrayList(PrinterContext* context);
void RefreshPaperSizeLists(PrinterContext* context);
void RefreshPrintSizeList(PrinterContext* context);
void RefreshNoList(PrinterContext* context);
void RefreshLayoutTypeLists(PrinterContext* context);
// Keeps each preset list's value within the presets there are (preset 0 otherwise), then refills.
void RefreshPresetLists(PrinterContext* context);
// Refills the stamp-type combo, only while a stamp is active.
void RefreshStampTypeList(PrinterContext* context);

// While a known application that subclasses foreign windows runs, gives every child of the window
// the procedure of its system class back.
void ResetForeignWindowProcs(PrinterContext* context, HWND window);

}  // namespace tavl
