// Stand-ins for the operations of pages_needs.h until their areas land: neutral answers (nothing
// bound or refused; no preset, no owner-drawn size). The layout shows
// every control of the page, as it does when no rule hides one.
#include "ui2k/pages/pages_needs.h"

#include "common/context/printer_context.h"

namespace tavl {

void InitPageControls(PrinterContext*, PageRecord*) {}
void LayoutPage(PrinterContext*, PageRecord* page, int) {
    for (int i = 0; page && i < page->controlCount; ++i) {
        if (page->controls[i].window) ShowWindow(page->controls[i].window, SW_SHOW);
    }
}
void HideHintPopup(PrinterContext*, ControlRecord*, HWND) {}
void PaintHintPopup(PrinterContext*) {}
int ApplyControlChange(PrinterContext*, PageRecord*, ControlRecord*, LONG_PTR, int) { return 0; }
int RunControlActions(PrinterContext*, PageRecord*, ImageRecord, int) { return 0; }
int ShowRuleMessage(PrinterContext*, ImageRecord, HWND) { return 0; }
int HasChangedSettingItems(PrinterContext*) { return 0; }
int ClearItemChangeStates(PrinterContext*) { return 0; }
ImageRecord AlertFromMessageParam(const PrinterContext*, LPARAM) { return {}; }

SIZE FindOwnerDrawItemSize(WPARAM) { return {}; }
ControlRecord* FindControlAtPoint(PrinterContext*, PageRecord*, POINT) { return nullptr; }

void ResetForeignWindowProcs(PrinterContext*, HWND) {}
void RefreshSourceTrayList(PrinterContext*) {}
void RefreshPresetLists(PrinterContext*) {}
void RefreshPaperSizeLists(PrinterContext*) {}

int FindPresetByName(PrinterContext*, const WCHAR*) { return -1; }
int SelectDuplicatePreset(PrinterContext*, HWND) { return -1; }

bool IsPlainDialogPage(const PageRecord*) { return true; }
bool CanOpenFile(const WCHAR*) { return false; }
bool HasPageExtension(const PageRecord*, const WCHAR*) { return false; }
bool OpenBitmapFile(const WCHAR*) { return false; }

}  // namespace tavl
