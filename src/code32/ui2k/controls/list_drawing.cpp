// Drawing helpers of the owner-drawn list kinds.
#include "ui2k/controls/list_drawing.h"

#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"

namespace tavl {
namespace {

// Flags of DrawLayoutPicture: fit the picture into the rectangle.
constexpr uint32_t kPictureFit = 1;

}  // namespace

// An action of ODA_FOCUS alone gives false, so a row is not painted again when only the focus
// moves.
bool DrawsItem(const DRAWITEMSTRUCT& item) { return (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0; }

void DrawItemFocus(const DRAWITEMSTRUCT& item) {
    // DrawFocusRect XORs its pixels, so a second call on the same rectangle removes it. That is
    // why an ODA_FOCUS action draws even when the item has just lost the focus.
    if ((item.itemAction & ODA_FOCUS) || (item.itemState & ODS_FOCUS)) DrawFocusRect(item.hDC, &item.rcItem);
}

COLORREF RowBackground(const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    // Greyed is tested before selected, so a selected row of a greyed control gets no highlight.
    if (IsGreyed(control)) return GetSysColor(COLOR_BTNFACE);
    return GetSysColor((item.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW);
}

COLORREF RowTextColour(const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    if (IsGreyed(control)) return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor((item.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void DrawRowText(const DRAWITEMSTRUCT& item, const WCHAR* text, int indent, COLORREF colour) {
    const int length = static_cast<int>(std::char_traits<WCHAR>::length(text));
    SIZE size{};
    GetTextExtentPoint32W(item.hDC, text, length, &size);
    const RECT& row = item.rcItem;
    // A 14 pixel text in a 20 pixel row starts 3 pixels below the row's top.
    const int top = row.top + (row.bottom - row.top - size.cy) / 2;
    SetTextColor(item.hDC, colour);
    // ETO_OPAQUE fills the whole row with the device context's current background colour, so the
    // caller has to set that colour before the call.
    ExtTextOutW(item.hDC, row.left + indent, top, ETO_OPAQUE | ETO_CLIPPED, &row, text, static_cast<UINT>(length),
                nullptr);
    SetTextColor(item.hDC, GetSysColor(COLOR_MENUTEXT));
}

RECT LeftSquare(const RECT& row) { return {row.left, row.top, row.left + (row.bottom - row.top), row.bottom}; }

void DrawPictureInRect(PrinterContext* context, HDC dc, const RECT& rectangle, uint16_t picture) {
    // This is a reference, so the assignments below change the shared work area itself.
    // DrawLayoutPicture is given no device context, so the item's one is put here for the call and
    // the previous one is put back afterwards.
    HDC& paintDc = context->workArea->ui.paintDc;
    const HDC saved = paintDc;
    paintDc = dc;
    DrawLayoutPicture(context, nullptr, &rectangle, picture, kPictureFit);
    paintDc = saved;
}

int AnswerListColour(PrinterContext* context, const PageRecord* page, const ControlRecord& control, LPARAM lParam) {
    // lParam is the window of the list that asks; a list other than this control's is left
    // unanswered with 0.
    if (reinterpret_cast<HWND>(lParam) != control.window) return 0;
    HBRUSH brush = IsGreyed(control) ? context->workArea->pageLayer.greyedBrush.Get()
                                     : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (page && page->window) SetWindowLongPtrW(page->window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(brush));
    return 1;
}

}  // namespace tavl
