// Stand-ins for the operations of controls_needs.h whose areas are not built yet: each answers
// neutrally (nothing handled, nothing drawn) so that the kinds built here work beside them.
#include "ui2k/controls/controls_needs.h"

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "platform/windows/owner_draw.h"

namespace tavl {

int StepPictureOption(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
void InvalidatePictureControl(PrinterContext*, PageRecord*, ControlRecord*) {}
void DrawIconPictures(PrinterContext*, PageRecord*, ControlRecord*) {}
void PaintPictureControl(PrinterContext*, PageRecord*, ControlRecord*, HDC, const RECT*) {}

HDC GetControlDC(PrinterContext* context, HWND) { return HasWorkArea(context) ? context->workArea->ui.paintDc : nullptr; }
void ReleaseControlDC(PrinterContext*, HWND, HDC) {}
int DrawButtonFace(PrinterContext*, HWND, HDC, const RECT*, int, bool, bool) { return 0; }
void DrawPicture(PrinterContext*, HDC, const RECT*, int, int, uint16_t, uint32_t) {}
void DrawLayoutPicture(PrinterContext*, HWND, const RECT*, uint16_t, uint32_t) {}
void ReadPresetListEntry(PrinterContext*, ControlRecord*, int, int, WCHAR* buffer, size_t capacity) {
    if (buffer && capacity) buffer[0] = 0;
}

}  // namespace tavl
