// Stand-ins for the operations of change_needs.h whose areas are not built yet (docs/placeholders.md).
#include "ui2k/change/change_needs.h"

namespace tavl {

int AttachControl(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
void RefreshControl(PrinterContext*, PageRecord*, ControlRecord*) {}
uint16_t FindOptionHint(const ControlRecord*, uint16_t) { return 0; }
void ReadPresetListEntry(PrinterContext*, ControlRecord*, int, int, WCHAR* buffer, size_t capacity) {
    if (buffer && capacity) buffer[0] = 0;
}
void InitControlBindings(PrinterContext*) {}
void RefreshLayoutTypeLists(PrinterContext*) {}
void RefreshPresetLists(PrinterContext*) {}
LRESULT DisabledMarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavl
