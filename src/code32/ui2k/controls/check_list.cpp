// The owner-drawn check list (kind 49): each row toggles its own setting, named by the row's entry in
// the control's kind data (an array of setting ids in row order).
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "platform/windows/commctrl.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_controls.h"
#include "ui2k/controls/list_drawing.h"

namespace tavl {
namespace {

// The check pictures: {unchecked, checked} for an active and an inactive row.
constexpr uint16_t kCheckPictures[2][2] = {{7001, 7003}, {7002, 7004}};
constexpr uint32_t kCheckPictureFlags = 1;

uint16_t RowSetting(const ControlRecord& control, UINT row) {
    return static_cast<const uint16_t*>(control.kindData)[row];
}

void DrawCheckRow(PrinterContext* context, const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    const bool checked = GetItemOptionValue(context, RowSetting(control, item.itemID)) != 0;
    const ImageRecord listItem = GetControlImageItem(context, &control);
    const bool inactive = IsGreyed(control) ||
                          (listItem && IsOptionHidden(listItem, static_cast<uint16_t>(item.itemData), context) != 0);
    HBRUSH brush = CreateSolidBrush(GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);

    WCHAR* text = context->workArea->ui.workText;
    LoadDriverString(context, static_cast<uint16_t>(item.itemData), text, kWorkTextChars, ExpandValue::Yes);
    SIZE size{};
    GetTextExtentPoint32W(item.hDC, text, static_cast<int>(std::char_traits<WCHAR>::length(text)), &size);
    const RECT& row = item.rcItem;
    const COLORREF savedBackground = SetBkColor(item.hDC, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
    DrawRowText(item, text, 2 * size.cy, GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    SetBkColor(item.hDC, savedBackground);
    const RECT box{row.left, row.top, row.left + 2 * size.cy, row.bottom};
    DrawPicture(context, item.hDC, &box, 0, 0, kCheckPictures[inactive][checked], kCheckPictureFlags);
}

// A click or a space toggles the selected row's setting; the sheet is marked changed either way.
int ToggleSelectedRow(PrinterContext* context, const PageRecord* page, const ControlRecord& control) {
    const int row = SelectedRow(control);
    if (row >= 0 && control.kindData && !IsGreyed(control)) {
        const uint16_t setting = RowSetting(control, static_cast<UINT>(row));
        SetItemOptionValue(context, setting, GetItemOptionValue(context, setting) == 0 ? 1 : 0);
        InvalidateRect(control.window, nullptr, TRUE);
    }
    if (page && page->window)
        SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
    return 0;
}

}  // namespace

int CheckListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                     WPARAM wParam, LPARAM lParam) {
    if (!control || !control->setting) return 0;
    switch (message) {
        case WM_CTLCOLORLISTBOX: return AnswerListColour(context, page, *control, lParam);
        case WM_LBUTTONUP: return ToggleSelectedRow(context, page, *control);
        case WM_CHAR: return wParam == ' ' ? ToggleSelectedRow(context, page, *control) : 0;
        case WM_DRAWITEM: break;
        default: return 0;
    }
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || static_cast<int>(item->itemID) < 0) return 0;
    if (DrawsItem(*item) && item->itemData != 0 && control->kindData) DrawCheckRow(context, *control, *item);
    DrawItemFocus(*item);
    return 1;
}

}  // namespace tavl
