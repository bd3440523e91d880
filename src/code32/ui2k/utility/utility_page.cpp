// The utility module's page messages: the setup page's print method, initial settings and manual
// buttons, the paper page's size lists, the utility page's program buttons, the gamma and timer
// dialogs and the preview frames of any page.
#include "ui2k/utility/utility_page.h"

#include <cstdint>
#include <iterator>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/driver_messages.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/utility/html_manual.h"
#include "ui2k/utility/output_paper_fit.h"
#include "ui2k/utility/utility_launch.h"
#include "ui2k/utility/utility_state.h"

namespace tavl {
namespace utility_page_parts {
namespace {

// Handles page messages for the utility module, with UtilityModulePageMessage as the entry point
// that sorts them by message, page and control. Erase and paint messages for the preview controls
// are dealt with first, on whatever page they arrive; commands then go to a handler chosen by page
// id. The handlers mostly run the control's own command first and then adjust settings or lists
// that depend on the result. Two flags outlive a single message: dialogAccepted in the work area,
// cleared before a command and read after it, and the gamma flags in UtilityModuleState, which
// link the gamma dialog to the initial-settings dialog around it.
constexpr uint16_t kSetupPage = 1001;
constexpr uint16_t kPaperPage = 1002;
constexpr uint16_t kUtilityPage = 1004;
constexpr uint16_t kInitialSettingsPage = 1011;
constexpr uint16_t kTimerPage = 1025;

constexpr uint16_t kInitButton = 2004;         // TPD_IDC_SETUP_BUTTON_INIT
constexpr uint16_t kPrintMethodChoice = 2006;  // TPD_IDC_SETUP_CHOICE_PRINTTYPE
constexpr uint16_t kManualButton = 2007;       // TPD_IDC_SETUP_BUTTON_HTML_HELP
constexpr uint16_t kPaperSizeChoice = 2041;    // TPD_IDC_PAPER_CHOICE_PAPERSIZE
constexpr uint16_t kPrintSizeChoice = 2050;    // TPD_IDC_PAPER_CHOICE_PRINTSIZE
constexpr uint16_t kScaleTypeChoice = 2059;    // TPD_IDC_PAPER_CHOICE_SCALE_TYPE
constexpr uint16_t kGammaButton = 2164;        // TPD_IDC_INIT_BUTTON_GAMMA
constexpr uint16_t kPreviewPictures[] = {2026, 2027};
constexpr uint16_t kPreviewFrame = 2030;       // TPD_IDC_SETUP_STATIC_FRAME

// Option values of tdmPrnMethod.
constexpr LONG_PTR kMethodOverlay = 432;
constexpr LONG_PTR kMethodSample = 54;
constexpr uint16_t kMessageOverlayLosesLayout = 10059;
constexpr uint16_t kMessageSampleLosesLayout = 10009;
constexpr uint16_t kMessageNoManual = 10065;
constexpr uint16_t kTimerTitleForDriverType = 27352;
constexpr uint16_t kSettingOverlayPath = 869;  // wdmOvlPath
// Print sizes whose choice changes the list of print sizes itself.
constexpr LONG_PTR kPrintSizesRefreshingTheList[] = {38, 39, 52, 27356, 27357};
// Layout functions a sample or overlay print ignores: scale, N-up, duplex, margin, header and
// footer date, page and text.
constexpr uint16_t kLayoutFunctions[] = {55, 56, 58, 67, 100, 101, 102};
constexpr size_t kTitleChars = 256;

// Pairs a button on the utility page with the code handed to LaunchUtilityFromPage.
struct UtilityButton {
    uint16_t controlId;
    int code;
};
// The codes do not follow the order of the control ids (2108 has code 1, 2102 has code 2), so a
// code cannot be computed from an id and a new button needs its own row.
constexpr UtilityButton kUtilityButtons[] = {
    {2101, 0},  // TPD_IDC_UTILITY_BUTTON_SHOW_STATUS
    {2108, 1},  // TPD_IDC_UTILITY_BUTTON_NOZZLE_CHECK
    {2102, 2},  // TPD_IDC_UTILITY_BUTTON_HEAD_CLEANING
    {2103, 3},  // TPD_IDC_UTILITY_BUTTON_HEAD_REFRESHING
    {2106, 4},  // TPD_IDC_UTILITY_BUTTON_REGULATE_HEAD
    {2107, 5},  // TPD_IDC_UTILITY_BUTTON_REGULATE_REGIST
    {2104, 6},  // TPD_IDC_UTILITY_BUTTON_REGULATE_SCAN
    {2105, 7},  // TPD_IDC_UTILITY_BUTTON_SETTING
    {25523, 8},  // TPD_IDC_UTILITY_BUTTON_SHOW_STATUS_SETUP
};

// T is deduced from both arguments, so the value and the array elements must have exactly the same
// type or the call does not compile.
template <typename T, size_t N>
bool IsOneOf(T value, const T (&list)[N]) {
    for (const T& entry : list) {
        if (entry == value) return true;
    }
    return false;
}

// The item data of the combo's selected item; -1 without a selection.
LONG_PTR ChosenItemData(const ControlRecord& control) {
    if (!control.window) return -1;
    const LRESULT row = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected; asking for the item data
    // of that row would be meaningless, so the negative row is caught first.
    return row < 0 ? -1 : SendMessageW(control.window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

bool AnyLayoutFunctionOn(PrinterContext* context) {
    for (uint16_t id : kLayoutFunctions) {
        if (GetItemValue(context, id) != 0) return true;
    }
    // The copies value counts as a layout function from 2 upwards, while the settings in the list
    // count as soon as they are non-zero.
    return GetItemValue(context, kSettingCopies) > 1;
}

// Runs the control's own command with the dialog result cleared; whether a dialog it opened was
// accepted.
bool RunCommandAccepted(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                        LPARAM lParam) {
    // The flag is shared by the dialogs of this context, so a result left by an earlier dialog
    // would be taken for this one's if it were not cleared here.
    context->workArea->dialogAccepted = 0;
    RunControlCommand(context, page, control, wParam, lParam);
    return context->workArea->dialogAccepted != 0;
}

// A sample or overlay print warns that the layout functions are ignored; an overlay print whose
// overlay dialog was not accepted and that names no overlay file falls back to the plain method.
LRESULT ChoosePrintMethod(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                          LPARAM lParam) {
    // A combo box sends other notifications too, such as opening its list; returning 0 for those
    // leaves them unhandled here.
    if (HIWORD(wParam) != CBN_SELCHANGE) return 0;
    // Read from the combo before its command runs, so that the warning below appears ahead of any
    // dialog the command opens.
    const LONG_PTR chosen = ChosenItemData(*control);
    if ((chosen == kMethodOverlay || chosen == kMethodSample) && AnyLayoutFunctionOn(context)) {
        ShowMessageById(context, page->window,
                        chosen == kMethodOverlay ? kMessageOverlayLosesLayout : kMessageSampleLosesLayout,
                        MB_ICONWARNING, MB_OK);
    }
    // The command has to run before the setting is read, and the left operand sees to that.
    // Example: 432 is chosen, the overlay dialog is cancelled and no overlay path is stored, so
    // the method goes back to 0. With a path already stored, the method stays 432 despite the
    // cancel.
    if (!RunCommandAccepted(context, page, control, wParam, lParam) &&
        GetItemOptionValue(context, kSettingPrnMethod) == kMethodOverlay) {
        // Whether the path is empty shows in its first character, so room for one character and
        // the terminator is enough.
        WCHAR overlay[2] = {};
        GetItemText(context, FindSettingItem(context, kSettingOverlayPath), overlay, std::size(overlay));
        if (!overlay[0]) SetItemValue(context, kSettingPrnMethod, 0);
    }
    // Done last, once the print method has its final value, including a fallback to 0.
    FitOutputPaperToRegion(context);
    return 1;
}

// Completes the two-step acceptance of the gamma choice. OK in the gamma dialog sets
// gammaDialogAccepted to 1 while the command below is running. If the surrounding dialog is then
// accepted, gammaSetByUser becomes 1; if it is cancelled, gammaDialogAccepted returns to 0 and the
// inner OK counts for nothing.
LRESULT RunInitialSettings(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                           LPARAM lParam, UtilityModuleState* state) {
    const bool accepted = RunCommandAccepted(context, page, control, wParam, lParam);
    // Without module state the command has still run and the paper fit below still happens; just
    // the gamma bookkeeping is skipped.
    if (state && state->gammaDialogAccepted == 1) {
        if (accepted) {
            state->gammaSetByUser = 1;
        } else {
            state->gammaDialogAccepted = 0;
        }
    }
    FitOutputPaperToRegion(context);
    return 1;
}

LRESULT ChoosePaperList(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                        LPARAM lParam) {
    RunControlCommand(context, page, control, wParam, lParam);
    // The selection is read after the command has run. Paper size and scale type lead to a refresh
    // whatever was chosen, but a print size does so just for the listed values: 38 refills the
    // list, while 40, or -1 for no selection, returns here.
    if (control->controlId == kPrintSizeChoice && !IsOneOf(ChosenItemData(*control), kPrintSizesRefreshingTheList)) {
        return 1;
    }
    RefreshPrintSizeList(context);  // refilled with its setting's item selected again
    return 1;
}

// Returns 0 for setup-page controls without special treatment, which reports their command as not
// handled.
LRESULT SetupPageCommand(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                         LPARAM lParam, UtilityModuleState* state) {
    switch (control->controlId) {
        case kPrintMethodChoice:
            return ChoosePrintMethod(context, page, control, wParam, lParam);
        case kInitButton:
            return RunInitialSettings(context, page, control, wParam, lParam, state);
        case kManualButton:
            if (!OpenHtmlManual(context)) {
                ShowMessageById(context, page->window, kMessageNoManual, MB_ICONWARNING, MB_OK);
            }
            return 1;
        default:
            return 0;
    }
}

// Looks the control up by id, so the order of the table rows does not matter. Controls without a
// row give 0.
LRESULT UtilityButtonCommand(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    for (const UtilityButton& button : kUtilityButtons) {
        if (button.controlId != control->controlId) continue;
        LaunchUtilityFromPage(context, page, button.code, 0, 0);
        return 1;
    }
    return 0;
}

// The frame's white border: two nested rectangles just inside its client area.
void DrawWhiteFrame(HWND window) {
    if (!window) return;
    RECT client{};
    GetClientRect(window, &client);
    // GetDC, unlike BeginPaint, does not validate the update region, so drawing here does not use
    // up the pending paint.
    HDC dc = GetDC(window);
    if (!dc) return;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    // The hollow brush keeps Rectangle from filling the interior, so just the outlines are drawn.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    // Rectangle leaves out the right and bottom edges it is given. In a 100 by 60 client area the
    // outer outline ends at pixel 99, 59 and this one runs from 1, 1 to 98, 58, which makes a
    // border two pixels thick.
    Rectangle(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    // The previous objects go back into the device context before it is released.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(window, dc);
}

// The timer dialog of a driver of type 1 carries its own title.
void TitleTimerDialog(PrinterContext* context, PageRecord* page) {
    if (!page->window || GetItemValue(context, kSettingDriverType) != 1) return;
    WCHAR title[kTitleChars] = {};
    LoadDriverString(context, kTimerTitleForDriverType, title, kTitleChars, ExpandValue::No);
    SetWindowTextW(page->window, title);
}

}  // namespace

LRESULT UtilityModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                 WPARAM wParam, LPARAM lParam, void* privateData) {
    // Answered ahead of the checks below, so it gets 1 even without a work area or a page.
    if (message == ui::kCommandRefused) return 1;
    if (!HasWorkArea(context) || !page) return 0;
    // A null control means the message concerns the page itself. The timer title is set on
    // WM_INITDIALOG, and 0 is still returned so that the initialisation counts as unhandled.
    if (!control) {
        if (page->pageId == kTimerPage && message == WM_INITDIALOG) TitleTimerDialog(context, page);
        return 0;
    }
    // A non-zero answer to WM_ERASEBKGND tells Windows that the background is already erased, so
    // the pictures' background is not painted over.
    if (message == WM_ERASEBKGND && IsOneOf(control->controlId, kPreviewPictures)) return 1;
    if (message == WM_PAINT && control->controlId == kPreviewFrame) {
        DrawWhiteFrame(control->window);
        return 0;
    }
    // The low word of wParam in WM_COMMAND is the id of the sending control; a command that
    // belongs to a different control than the one passed in is ignored.
    if (message != WM_COMMAND || LOWORD(wParam) != control->controlId) return 0;
    UtilityModuleState* state = UtilityStateOf(privateData);
    switch (page->pageId) {
        case kSetupPage:
            return SetupPageCommand(context, page, control, wParam, lParam, state);
        case kPaperPage:
            if (control->controlId == kPaperSizeChoice || control->controlId == kScaleTypeChoice ||
                control->controlId == kPrintSizeChoice) {
                return ChoosePaperList(context, page, control, wParam, lParam);
            }
            return 0;
        case kUtilityPage:
            return UtilityButtonCommand(context, page, control);
        case kInitialSettingsPage:
            if (control->controlId != kGammaButton) return 0;
            if (state) {
                // Overwritten on each use of the button, so cancelling the gamma dialog a second
                // time withdraws an earlier OK. The value is copied out of the work area because
                // the next command clears the flag there.
                state->gammaDialogAccepted = RunCommandAccepted(context, page, control, wParam, lParam) ? 1 : 0;
            } else {
                RunControlCommand(context, page, control, wParam, lParam);
            }
            return 1;
        default:
            return 0;
    }
}

}  // namespace utility_page_parts

// The qualified name is essential: an unqualified call would find this function again and recurse
// without end.
LRESULT UtilityModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                 WPARAM wParam, LPARAM lParam, void* privateData) {
    return utility_page_parts::UtilityModulePageMessage(context, page, control, message, wParam, lParam, privateData);
}

}  // namespace tavl
