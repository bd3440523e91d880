// Stand-ins for the operations of controls_needs.h whose areas are not built yet: each answers
// neutrally (nothing handled, nothing drawn) so that the kinds built here work beside them.
#include "ui2k/controls/controls_needs.h"

#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "platform/windows/owner_draw.h"

namespace tavl {

LRESULT ButtonControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return GetWindowLongPtrW(window, GWLP_USERDATA) ? ControlSubclassProc(window, message, wParam, lParam) : 0;
}

void RefreshValueText(PrinterContext*, PageRecord*, ControlRecord*) {}
int InitPushButton(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int InitUtilityButton(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int RunButtonItem(PrinterContext*, PageRecord*, ControlRecord*, WPARAM, LPARAM) { return 0; }
int ButtonMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int InitTabControl(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int TabControlMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int FillSettingsTree(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int SettingsTreeMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int InitTextEdit(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int InitNumericEdit(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int NumericEditMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int InitSpinBar(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
void ShowSpinPosition(PrinterContext*, PageRecord*, ControlRecord*) {}
int SpinBarMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int InitScrollBar(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
void ShowScrollPosition(PrinterContext*, PageRecord*, ControlRecord*) {}
void ShowSliderPosition(PrinterContext*, PageRecord*, ControlRecord*) {}
int HandleSliderMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int InitTrackBar(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
void ShowTrackPosition(PrinterContext*, PageRecord*, ControlRecord*) {}
int TrackBarMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }

void ReadPresetListEntry(PrinterContext*, ControlRecord*, int, int, WCHAR* buffer, size_t capacity) {
    if (buffer && capacity) buffer[0] = 0;
}

}  // namespace tavl
