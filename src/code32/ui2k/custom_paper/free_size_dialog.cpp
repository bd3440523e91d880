// The custom-size dialog's page messages: the list of the ten custom sizes (drawn by the module,
// the edited size highlighted), the fields and spin bars that change the edited size and store it
// into its record, the tray choice, and the Default button that resets all ten from the model INI.
#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_mouse.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/code_page_text.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_drawing.h"
#include "ui2k/custom_paper/custom_paper_pages.h"

namespace tavl {
namespace {

constexpr uint16_t kSizeList = 2314;     // TPD_IDC_FREESIZE_CHOICE_ENTRY
constexpr uint16_t kTrayChoice = 2302;   // TPD_IDC_FREESIZE_CHOICE_SOURCETRAY
constexpr uint16_t kSizeName = 2315;     // TPD_IDC_FREESIZE_EDIT_NAME
constexpr uint16_t kDefaultButton = 2311;
constexpr uint16_t kFirstSlotString = 109;  // string 109 + n names slot n; it is also the row's data
// The edited size's fields (2315 is its name) and the spin bars beside them.
constexpr uint16_t kSizeFields[] = {2304, 2308, 2315, 2317, 2319, 2321, 2323, 25525, 25526, 25529, 25530};
constexpr uint16_t kSizeSpins[] = {2305, 2309, 2318, 2320, 2322, 2324, 25527, 25528, 25531, 25532};

HWND SizeListWindow(const PageRecord* page) { return page && page->window ? GetDlgItem(page->window, kSizeList) : nullptr; }

bool IsSlot(LRESULT slot) { return slot >= 0 && slot < GetFreeSizeCount(); }

void RepaintSizeList(const PageRecord* page) {
    if (HWND list = SizeListWindow(page)) InvalidateRect(list, nullptr, TRUE);
}

// After a field changed the edited size: the list shows it selected again, its record takes the
// settings and the list shows the new size.
void StoreEditedSize(PrinterContext* context, const PageRecord* page, void* privateData) {
    const int32_t slot = EditedFreeSizeSlot(privateData);
    if (HWND list = SizeListWindow(page)) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(slot), 0);
    StoreFreeSizeRecord(context, slot);
    RepaintSizeList(page);
}

// The list starts with the ten sizes, the first one edited.
void InitSizeList(PrinterContext* context, PageRecord* page, ControlRecord& list, void* privateData) {
    const int count = GetFreeSizeCount();
    if (SendMessageW(list.window, LB_GETCOUNT, 0, 0) != count) {
        WCHAR* text = context->workArea->ui.workText;
        for (int slot = 0; slot < count; ++slot) {
            const auto stringId = static_cast<uint16_t>(kFirstSlotString + slot);
            LoadDriverString(context, stringId, text, kWorkTextChars, ExpandValue::Yes);
            const LRESULT row = SendMessageW(list.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            if (row >= 0) SendMessageW(list.window, LB_SETITEMDATA, static_cast<WPARAM>(row), stringId);
        }
    }
    SetEditedFreeSizeSlot(privateData, 0);
    SendMessageW(list.window, LB_SETCURSEL, 0, 0);
    ApplyFreeSizeRecord(context, 0);
    RunControlCommand(context, page, &list, MAKEWPARAM(kSizeList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.window));
}

// A row: the edited size highlighted, a greyed list in the button face.
void DrawSizeRow(PrinterContext* context, const ControlRecord& list, const DRAWITEMSTRUCT& item, void* privateData) {
    const bool edited = item.itemData == static_cast<ULONG_PTR>(EditedFreeSizeSlot(privateData) + kFirstSlotString);
    int faceColour = COLOR_WINDOW;
    int textColour = COLOR_WINDOWTEXT;
    if (IsGreyed(list)) {
        faceColour = COLOR_BTNFACE;
        textColour = COLOR_GRAYTEXT;
    } else if (edited) {
        faceColour = COLOR_HIGHLIGHT;
        textColour = COLOR_HIGHLIGHTTEXT;
    }
    const COLORREF face = GetSysColor(faceColour);
    HBRUSH brush = CreateSolidBrush(face);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    WCHAR* text = context->workArea->ui.workText;
    LoadDriverString(context, static_cast<uint16_t>(item.itemData), text, kWorkTextChars, ExpandValue::Yes);
    const COLORREF savedBackground = SetBkColor(item.hDC, face);
    DrawRowText(item, text, 0, GetSysColor(textColour));
    SetBkColor(item.hDC, savedBackground);
}

// Another size chosen: the edited one keeps the settings, the chosen one gives them. While the edited
// size's name holds characters the code page cannot hold, the edited size stays, with its name to mend.
void ChooseSize(PrinterContext* context, PageRecord* page, ControlRecord& list, WPARAM wParam, LPARAM lParam,
                void* privateData) {
    if (page && page->window && !ControlTextFitsCodePage(page->window, kSizeName)) {
        SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(EditedFreeSizeSlot(privateData)), 0);
        RefuseUnstorableField(context, page->window, page->pageId, kSizeName);
        return;
    }
    RunControlCommand(context, page, &list, wParam, lParam);
    StoreFreeSizeRecord(context, EditedFreeSizeSlot(privateData));
    const LRESULT chosen = SendMessageW(list.window, LB_GETCURSEL, 0, 0);
    if (!IsSlot(chosen)) return;
    SetEditedFreeSizeSlot(privateData, static_cast<int32_t>(chosen));
    ApplyFreeSizeRecord(context, static_cast<int>(chosen));
    RunControlCommand(context, page, &list, wParam, lParam);
    InvalidateRect(list.window, nullptr, TRUE);
    LayoutPage(context, page, 0);
}

LRESULT SizeListMessage(PrinterContext* context, PageRecord* page, ControlRecord& list, UINT message, WPARAM wParam,
                        LPARAM lParam, void* privateData) {
    if (!list.window) return 0;
    switch (message) {
        case WM_INITDIALOG:
            InitSizeList(context, page, list, privateData);
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item || static_cast<int>(item->itemID) < 0) return 1;
            if (DrawsItem(*item)) DrawSizeRow(context, list, *item, privateData);
            DrawItemFocus(*item);
            return 1;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) != kSizeList) return 0;
            switch (HIWORD(wParam)) {
                case LBN_SELCHANGE: ChooseSize(context, page, list, wParam, lParam, privateData); return 1;
                case LBN_SETFOCUS:
                    SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(EditedFreeSizeSlot(privateData)), 0);
                    if (page && page->window) {
                        SendMessageW(page->window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                        SendMessageW(page->window, WM_LBUTTONUP, 0, 0);
                    }
                    return 1;
                case LBN_KILLFOCUS: return 1;
                default: return 0;
            }
        default: return 0;
    }
}

// Default: the ten sizes from the model INI, each reset by the button's actions and stored again;
// the first one is edited afterwards.
void ResetAllSizes(PrinterContext* context, PageRecord* page, ControlRecord& button, WPARAM wParam, LPARAM lParam,
                   void* privateData) {
    LoadModelFreeSizeRecords(context);
    for (int slot = 0; slot < GetFreeSizeCount(); ++slot) {
        ApplyFreeSizeRecord(context, slot);
        RunControlCommand(context, page, &button, wParam, lParam);
        SetEditedFreeSizeSlot(privateData, slot);
        StoreFreeSizeRecord(context, slot);
    }
    SetEditedFreeSizeSlot(privateData, 0);
    if (HWND list = SizeListWindow(page)) SendMessageW(list, LB_SETCURSEL, 0, 0);
    ApplyFreeSizeRecord(context, 0);
    RepaintSizeList(page);
    LayoutPage(context, page, 0);
}

}  // namespace

LRESULT FreeSizeDialogMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                              WPARAM wParam, LPARAM lParam, void* privateData) {
    if (!HasWorkArea(context) || !control) return 0;
    const uint16_t id = control->controlId;
    if (id == kSizeList) return SizeListMessage(context, page, *control, message, wParam, lParam, privateData);
    if (message == WM_VSCROLL) {
        if (!control->window || reinterpret_cast<HWND>(lParam) != control->window || !IsControlOf(id, kSizeSpins))
            return 0;
        RunControlMessage(context, page, control, message, wParam, lParam);
        RunControlCommand(context, page, control, wParam, lParam);
        StoreEditedSize(context, page, privateData);
        return 1;
    }
    if (message != WM_COMMAND || LOWORD(wParam) != id) return 0;
    if (id == kTrayChoice) {
        // The size selected in the list keeps the settings; the choice itself goes on as usual.
        HWND list = SizeListWindow(page);
        const LRESULT selected = list ? SendMessageW(list, LB_GETCURSEL, 0, 0) : -1;
        if (IsSlot(selected)) StoreFreeSizeRecord(context, static_cast<int>(selected));
        return 0;
    }
    if (id == kDefaultButton) {
        ResetAllSizes(context, page, *control, wParam, lParam, privateData);
        return 1;
    }
    if (!IsControlOf(id, kSizeFields)) return 0;
    if (HIWORD(wParam) != EN_KILLFOCUS && HIWORD(wParam) != EN_CHANGE) return 0;
    RunControlCommand(context, page, control, wParam, lParam);
    StoreEditedSize(context, page, privateData);
    return 1;
}

}  // namespace tavl
