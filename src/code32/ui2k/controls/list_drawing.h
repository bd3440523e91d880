// Drawing helpers of the owner-drawn list kinds: the item's colours, a vertically centred row text
// and the picture square at the row's left end.
#pragma once

#include "platform/windows/owner_draw.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The item is to be drawn (whole or for a selection change).
bool DrawsItem(const DRAWITEMSTRUCT& item);
// The focus rectangle of a focused item (an ODA_FOCUS action or the ODS_FOCUS state).
void DrawItemFocus(const DRAWITEMSTRUCT& item);
// COLOR_BTNFACE for a greyed control, COLOR_HIGHLIGHT for a selected row, else COLOR_WINDOW.
COLORREF RowBackground(const ControlRecord& control, const DRAWITEMSTRUCT& item);
// COLOR_GRAYTEXT for a greyed control, COLOR_HIGHLIGHTTEXT for a selected row, else COLOR_MENUTEXT.
COLORREF RowTextColour(const ControlRecord& control, const DRAWITEMSTRUCT& item);
// Draws the text opaque and clipped to the item, starting `indent` pixels from its left edge and
// centred vertically.
void DrawRowText(const DRAWITEMSTRUCT& item, const WCHAR* text, int indent, COLORREF colour);
// The square at the row's left end (the item's height wide).
RECT LeftSquare(const RECT& row);
// Draws a picture placed in the rectangle, on the item's device context.
void DrawPictureInRect(PrinterContext* context, HDC dc, const RECT& rectangle, uint16_t picture);
// WM_CTLCOLORLISTBOX for the control's own list: the greyed or the white brush, kept as the page's
// DWLP_MSGRESULT; 1 when answered.
int AnswerListColour(PrinterContext* context, const PageRecord* page, const ControlRecord& control, LPARAM lParam);

}  // namespace tavl
