// Stand-ins for the operations of pages_needs.h until their areas land: neutral answers (nothing
// bound or refused; no control claims a message; no preset, no owner-drawn size). The layout shows
// every control of the page, as it does when no rule hides one, and the apply only marks the sheet
// applied.
#include "ui2k/pages/pages_needs.h"

#include "common/context/printer_context.h"

namespace tavl {

int ApplySheet(PrinterContext* context) {
    if (context && context->workArea) context->workArea->sheetApplied = 1;
    return 1;
}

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

int AttachControl(PrinterContext*, PageRecord*, ControlRecord*) { return 0; }
int DispatchControlMessage(PrinterContext*, PageRecord*, ControlRecord*, UINT, WPARAM, LPARAM) { return 0; }
int HandleControlCommand(PrinterContext*, PageRecord*, ControlRecord*, WPARAM, LPARAM) { return 0; }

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
