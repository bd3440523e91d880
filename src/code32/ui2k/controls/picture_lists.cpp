// The owner-drawn picture list (kind 47) and the combo box with option pictures (kind 48).
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_controls.h"
#include "ui2k/controls/list_drawing.h"

namespace tavl {
namespace {

// Flags of DrawPicture for a row that is only its picture: fitted, the key colour filled.
constexpr uint32_t kRowPictureFlags = 9;

// Paints the rows of the picture list and of the picture combo in answer to WM_DRAWITEM. Both
// handlers turn away a control without a setting and an item without a row, let DrawsItem decide
// whether the row is painted, and draw the focus last, over the row. The row painters fetch the
// text into the context's shared work text, so it holds only until the next use of that buffer. A
// row whose option is hidden by a rule is tried first, and the usual drawing follows only when it
// was not.
bool HoldsStrings(const ControlRecord& control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control.window, GWL_STYLE));
    const bool combo = MessagesOf(control).getText == CB_GETLBTEXT;
    const DWORD ownerDraw = combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE) : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    return !(style & ownerDraw) || (style & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS));
}

// Reads the row's text into the work text; empty when the row has none.
WCHAR* LoadRowText(PrinterContext* context, const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    WCHAR* text = context->workArea->ui.workText;
    // Emptied first, because the buffer is shared and the early return below would otherwise hand
    // back text from an earlier use.
    text[0] = 0;
    const UINT getLength = MessagesOf(control).getText == CB_GETLBTEXT ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const LRESULT length = SendMessageW(control.window, getLength, item.itemID, 0);
    // An owner-drawn list without strings answers with its item data's bytes: no text to show.
    if (!HoldsStrings(control) || length < 0 || static_cast<size_t>(length) >= kWorkTextChars) return text;
    // The message takes no buffer size, so the length check above is the only bound: a length
    // equal to kWorkTextChars is refused, as the closing null would no longer fit.
    SendMessageW(control.window, MessagesOf(control).getText, item.itemID, reinterpret_cast<LPARAM>(text));
    return text;
}

// An option that a rule hides, drawn grey one item height from the left with the marker in front.
bool DrawHiddenRow(PrinterContext* context, const ControlRecord& control, const DRAWITEMSTRUCT& item,
                   const WCHAR* text) {
    // Marker 0 means that nothing is drawn here, and the false answer makes the caller draw the
    // row in its usual way.
    const uint16_t marker = HiddenOptionMarker(context, control, static_cast<LONG_PTR>(item.itemData));
    if (marker == 0) return false;
    const RECT& row = item.rcItem;
    DrawRowText(item, text, row.bottom - row.top, GetSysColor(COLOR_GRAYTEXT));
    DrawPictureInRect(context, item.hDC, LeftSquare(row), marker);
    return true;
}

void DrawPictureListRow(PrinterContext* context, const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    const COLORREF background = RowBackground(control, item);
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    if (control.flags & kControlPictureOnlyList) {
        // The key fill colour belongs to the whole work area, so it is lent the row's background
        // for this one picture and then put back; pictures drawn later would otherwise take on
        // this row's colour.
        COLORREF& keyFill = context->workArea->ui.keyFillColour;
        const COLORREF saved = keyFill;
        keyFill = background;
        // In a picture-only list the item data is itself the picture's id, and no text is read.
        DrawPicture(context, item.hDC, &item.rcItem, 0, 0, static_cast<uint16_t>(item.itemData), kRowPictureFlags);
        keyFill = saved;
        return;
    }
    const WCHAR* text = LoadRowText(context, control, item);
    const COLORREF savedBackground = SetBkColor(item.hDC, background);
    if (!DrawHiddenRow(context, control, item, text)) DrawRowText(item, text, 0, RowTextColour(control, item));
    SetBkColor(item.hDC, savedBackground);
}

void DrawPictureComboRow(PrinterContext* context, const PageRecord* page, ControlRecord& control,
                         const DRAWITEMSTRUCT& item) {
    const COLORREF savedBackground = SetBkColor(item.hDC, RowBackground(control, item));
    const bool dropped = SendMessageW(control.window, CB_GETDROPPEDSTATE, 0, 0) != 0;
    // A closed combo can also draw its own field as selected, so the dropped state is asked too;
    // the hint comes up only for the highlighted row of an open list.
    if (!IsGreyed(control) && (item.itemState & ODS_SELECTED) && dropped) {
        RECT combo{};
        GetClientRect(control.window, &combo);
        // The combo's height is added to the row's top within the list: a combo 24 high and a row
        // at 32 put the hint at y 56, at the combo's right edge.
        ShowHintPopup(context, &control, page ? page->window : nullptr, combo.right, combo.bottom + item.rcItem.top,
                      static_cast<int>(item.itemID));
    }
    const WCHAR* text = LoadRowText(context, control, item);
    if (!DrawHiddenRow(context, control, item, text)) {
        // With picture 0 the text starts at the left edge; otherwise it is moved in by the row's
        // height to leave a square for the picture.
        const uint16_t picture = FindOptionPicture(&control, static_cast<uint16_t>(item.itemData));
        const RECT& row = item.rcItem;
        DrawRowText(item, text, picture ? row.bottom - row.top : 0, RowTextColour(control, item));
        if (picture) DrawPictureInRect(context, item.hDC, LeftSquare(row), picture);
    }
    SetBkColor(item.hDC, savedBackground);
}

// An empty list reports item id -1, which is negative only after the signed cast. Null then leaves
// the message unhandled.
const DRAWITEMSTRUCT* ItemToDraw(LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    return item && static_cast<int>(item->itemID) >= 0 ? item : nullptr;
}

}  // namespace

int PictureListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM,
                       LPARAM lParam) {
    if (!control || !control->setting) return 0;
    if (message == WM_CTLCOLORLISTBOX) return AnswerListColour(context, page, *control, lParam);
    if (message != WM_DRAWITEM) return 0;
    const DRAWITEMSTRUCT* item = ItemToDraw(lParam);
    if (!item) return 0;
    // A row with item data 0 is left unpainted, yet its focus is drawn and the message counts as
    // handled.
    if (DrawsItem(*item) && item->itemData != 0) DrawPictureListRow(context, *control, *item);
    DrawItemFocus(*item);
    return 1;
}

int PictureComboMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM,
                        LPARAM lParam) {
    if (!control || !control->setting || message != WM_DRAWITEM) return 0;
    const DRAWITEMSTRUCT* item = ItemToDraw(lParam);
    if (!item) return 0;
    if (DrawsItem(*item)) DrawPictureComboRow(context, page, *control, *item);
    DrawItemFocus(*item);
    return 1;
}

}  // namespace tavl
