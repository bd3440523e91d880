// The options module's page messages: the option list, the lines inside the tray frames, the Default
// buttons, the warning when the print area changes, and the initial-settings dialog's captions.
#include <cstdint>
#include <iterator>

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/paper/regional_paper.h"
#include "common/resources/driver_messages.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/availability/control_state.h"
#include "platform/dialogs/prsht.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/option_page.h"

namespace tavl {
namespace {

constexpr uint16_t kOptionsPage = 1005;
constexpr uint16_t kInitialSettingsPage = 1011;
constexpr uint16_t kPrintAreaChoice = 2142;  // TPD_IDC_INIT_CHOICE_PRINTAREA
constexpr uint16_t kDefaultButtons[] = {2134, 2161};  // TPD_IDC_OPTION_BUTTON_DEFAULT, TPD_IDC_INIT_BUTTON_DEFAULT
constexpr uint16_t kMessagePrintAreaChanged = 10056;

// The initial-settings dialog's captions that depend on the model and region.
constexpr uint16_t kSizeFitChoice = 25512;  // TPD_IDC_INIT_CHOICE_SIZEFIT
constexpr uint16_t kA4FitCheck = 2163;      // TPD_IDC_INIT_CHOICE_A4FIT
constexpr uint16_t kTimerButton = 2150;     // TPD_IDC_INIT_BUTTON_TIMER
constexpr uint16_t kLetterFitCaption = 565;
constexpr uint16_t kA4FitCaption = 27395;
constexpr uint16_t kTimerCaption = 27351;

// A tray frame, found by its option key: a frame of one tray row or of two. Lines divide it into the
// columns of the tray name, the paper size and the paper type, and into its rows.
struct TrayFrame {
    uint16_t pageId;
    uint16_t optionKey;
    int32_t rowLines[2];   // y of each row line as a fraction of the height (numerator)
    int32_t rowDivisor;    // denominator of those fractions
};
constexpr TrayFrame kTrayFrames[] = {
    {kOptionsPage, 359, {14, 0}, 32},           // TPD_IDC_OPTION_FRAME_TRAY1 (2124)
    {kOptionsPage, 360, {14, 32}, 50},          // TPD_IDC_OPTION_FRAME_TRAY2 (2125)
    {kInitialSettingsPage, 395, {14, 0}, 32},   // TPD_IDC_INIT_FRAME_TRAY1
    {kInitialSettingsPage, 396, {14, 32}, 50},  // TPD_IDC_INIT_FRAME_TRAY2
};
constexpr int32_t kColumnLines[] = {37, 164};
constexpr int32_t kColumnDivisor = 290;

// The fraction of a client extent, computed wide so that no extent overflows it.
int ScaleExtent(LONG extent, int32_t numerator, int32_t divisor) {
    return static_cast<int>(static_cast<int64_t>(extent) * numerator / divisor);
}

const TrayFrame* FindTrayFrame(const PageRecord& page, const ControlRecord& control) {
    for (const TrayFrame& frame : kTrayFrames) {
        if (frame.pageId == page.pageId && frame.optionKey == control.optionKey) return &frame;
    }
    return nullptr;
}

// Where a group box draws its frame's top line: half a line of its font below its top, so that the
// caption sits on the line.
int FrameTopLine(HWND frame, HDC dc) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(frame, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    const int top = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight / 2 : 0;
    if (previous) SelectObject(dc, previous);
    return top;
}

// The table's rules over the frame window's whole width and, the columns' rules, from the frame's top
// line down (above it they would stand out over the frame beside its caption), in the context's
// default pen.
void DrawTrayFrameLines(const ControlRecord& control, const TrayFrame& frame) {
    RECT client{};
    if (!GetClientRect(control.window, &client)) return;
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    HDC dc = GetDC(control.window);
    if (!dc) return;
    const int top = FrameTopLine(control.window, dc);
    for (int32_t column : kColumnLines) {
        const int x = ScaleExtent(width, column, kColumnDivisor);
        MoveToEx(dc, x, top, nullptr);
        LineTo(dc, x, height);
    }
    for (int32_t row : frame.rowLines) {
        if (row == 0) continue;
        const int y = ScaleExtent(height, row, frame.rowDivisor);
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, width, y);
    }
    ReleaseDC(control.window, dc);
}

// Default: the button's actions reset the page, whose option list shows the result.
LRESULT RunDefaultButton(PrinterContext* context, PageRecord* page, ControlRecord* button, WPARAM wParam,
                         LPARAM lParam) {
    RunControlCommand(context, page, button, wParam, lParam);
    if (page->window) {
        SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
        if (HWND list = GetDlgItem(page->window, kOptionListControl)) InvalidateRect(list, nullptr, TRUE);
    }
    LayoutPage(context, page, 1);
    return 1;
}

// Another print area chosen: the user is warned; the choice is taken as usual.
void WarnOfPrintAreaChange(PrinterContext* context, const PageRecord* page, const ControlRecord& choice) {
    const int row = SelectedRow(choice);
    if (row < 0 || RowData(choice, row) == GetControlOptionValue(context, &choice)) return;
    ShowMessageById(context, page->window, kMessagePrintAreaChanged, MB_ICONWARNING, MB_OK);
}

void SetCaption(PrinterContext* context, HWND dialog, uint16_t controlId, uint16_t stringId) {
    WCHAR* text = context->workArea->ui.workText;
    LoadDriverString(context, stringId, text, kWorkTextChars, ExpandValue::No);
    SetDlgItemTextW(dialog, controlId, text);
}

// Without the size-fit choice the A4 check names the regional swap; a driver of type 1 names its
// timer button differently.
void SetInitialCaptions(PrinterContext* context, const PageRecord* page) {
    if (!page->window) return;
    const ControlRecord* sizeFit = FindControl(context, page, kSizeFitChoice);
    if (!sizeFit || IsOptionDisabled(GetControlImageItem(context, sizeFit), 0, context)) {
        SetCaption(context, page->window, kA4FitCheck,
                   IsLetterPaperRegion(context) == 1 ? kLetterFitCaption : kA4FitCaption);
    }
    if (GetItemValue(context, kSettingDriverType) == 1) SetCaption(context, page->window, kTimerButton, kTimerCaption);
}

}  // namespace

LRESULT OptionPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                          WPARAM wParam, LPARAM lParam) {
    if (!HasWorkArea(context) || !page) return 0;
    if (!control) {
        if (message == WM_INITDIALOG) SetInitialCaptions(context, page);
        return 0;
    }
    if (control->controlId == kOptionListControl) return OptionListMessage(context, page, control, message, wParam, lParam);
    if (message == WM_PAINT) {
        if (const TrayFrame* frame = FindTrayFrame(*page, *control); frame && control->window)
            DrawTrayFrameLines(*control, *frame);
        return 0;
    }
    if (message != WM_COMMAND || LOWORD(wParam) != control->controlId) return 0;
    for (uint16_t id : kDefaultButtons) {
        if (control->controlId == id) return RunDefaultButton(context, page, control, wParam, lParam);
    }
    if (control->controlId == kPrintAreaChoice && HIWORD(wParam) == CBN_SELCHANGE && control->window)
        WarnOfPrintAreaChange(context, page, *control);
    return 0;
}

LRESULT OptionModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                WPARAM wParam, LPARAM lParam, void*) {
    if (!page || (page->pageId != kOptionsPage && page->pageId != kInitialSettingsPage)) return 0;
    return OptionPageMessage(context, page, control, message, wParam, lParam);
}

}  // namespace tavl
