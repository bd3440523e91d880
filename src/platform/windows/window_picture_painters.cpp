// The window classes of a window picture, each drawn simply: its frame, its text, a check box's
// state, a combo box's selected text, a list box's items, a tab control's captions, a tree view's
// shown items, a scroll bar's or up-down control's arrows and thumb.
#include "windows/window_picture_painters.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/commctrl.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/owner_draw.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kField = RGB(255, 255, 255);
constexpr COLORREF kEdge = RGB(112, 112, 112);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kDisabledInk = RGB(160, 160, 160);
constexpr COLORREF kHighlight = RGB(0, 90, 200);
constexpr COLORREF kHighlightInk = RGB(255, 255, 255);
constexpr int kCheckBoxSide = 13;
constexpr int kRadioDiameter = 12;
constexpr int kTabPadding = 6;
constexpr int kTabDrop = 2;   // an inactive tab's top below the current tab's
constexpr int kTabRoom = 10;  // the strip's height beyond a line of text
constexpr size_t kMaxItemText = 256;

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void Text(HDC dc, RECT rect, const std::u16string& text, UINT format, COLORREF color) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The height of a line of text in the device context's font.
int TextHeight(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32W(dc, u"Ag", 2, &size);
    return size.cy;
}

COLORREF InkOf(const PictureWindow& window) { return window.style & WS_DISABLED ? kDisabledInk : kInk; }

RECT Inset(RECT rect, int by) { return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// A list or combo box item's text (LB_GETTEXT / CB_GETLBTEXT); empty when too long or missing.
std::u16string ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0 || static_cast<size_t>(length) >= kMaxItemText) return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// A disc of the diameter whose bounding square starts at (left, top), as rows of pixels.
void Disc(HDC dc, int left, int top, int diameter, COLORREF color) {
    const double radius = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - radius;
        const double half = radius * radius - dy * dy;
        if (half <= 0) continue;
        int span = 0;
        while ((span + 0.5) * (span + 0.5) <= half) ++span;
        const int middle = left + diameter / 2;
        const int from = diameter % 2 ? middle - span + 1 : middle - span;
        Fill(dc, {from, top + row, middle + span, top + row + 1}, color);
    }
}

constexpr DWORD kStaticOwnerDraw = 0x000D;  // SS_OWNERDRAW

// A fingerprint of the pixels inside rect.
uint64_t PixelsOf(HDC dc, const RECT& rect) {
    uint64_t hash = 1469598103934665603ull;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) hash = (hash ^ GetPixel(dc, x, y)) * 1099511628211ull;
    }
    return hash;
}

// Asks the control's owner to draw one item, as Windows does for an owner-drawn control; false when
// the owner left the item as it was (its drawing is not built: the painter then draws the control
// as a standard one of its class). The answer to WM_DRAWITEM says nothing: a dialog answers 0.
bool OwnerDraws(HDC dc, const PictureWindow& window, UINT type, int item, const RECT& rect, UINT state,
                ULONG_PTR data) {
    HWND owner = GetParent(window.handle);
    if (!owner) return false;
    DRAWITEMSTRUCT draw{};
    draw.CtlType = type;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window.handle));
    draw.itemID = static_cast<UINT>(item);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state | (window.style & WS_DISABLED ? ODS_DISABLED : 0);
    draw.hwndItem = window.handle;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = data;
    const uint64_t before = PixelsOf(dc, rect);
    SendMessageW(owner, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return PixelsOf(dc, rect) != before;
}

void PaintCheckBox(HDC dc, const RECT& area, const PictureWindow& window, bool radio) {
    const int side = radio ? kRadioDiameter : kCheckBoxSide;
    const int top = area.top + (area.bottom - area.top - side) / 2;
    const RECT box = {area.left, top, area.left + side, top + side};
    const bool checked = window.checkState == BST_CHECKED;
    if (radio) {
        Disc(dc, box.left, box.top, side, kEdge);
        Disc(dc, box.left + 1, box.top + 1, side - 2, kField);
        if (checked) Disc(dc, box.left + 3, box.top + 3, side - 6, InkOf(window));
    } else {
        Fill(dc, box, kField);
        Frame(dc, box, kEdge);
        if (checked) {
            // A tick: down from the left, then up to the right.
            for (int stroke = 0; stroke < 2; ++stroke) {
                Line(dc, box.left + 3, box.top + 6 + stroke, box.left + 5, box.top + 8 + stroke, InkOf(window));
                Line(dc, box.left + 5, box.top + 8 + stroke, box.right - 3, box.top + 3 + stroke, InkOf(window));
            }
        }
        if (window.checkState == BST_INDETERMINATE) Fill(dc, Inset(box, 3), kDisabledInk);
    }
    Text(dc, {box.right + 4, area.top, area.right, area.bottom}, window.text, DT_SINGLELINE | DT_VCENTER,
         InkOf(window));
}

void PaintButton(HDC dc, const RECT& area, const PictureWindow& window) {
    if ((window.style & BS_TYPEMASK) == BS_OWNERDRAW) {
        Fill(dc, area, kFace);
        if (OwnerDraws(dc, window, ODT_BUTTON, 0, area, 0, 0)) return;
    }
    switch (window.style & BS_TYPEMASK) {
        case BS_GROUPBOX: {
            const int textHeight = TextHeight(dc);
            // The frame in the buttons' shadow colour, which a dialog that rules a table inside a
            // frame draws its lines in too.
            Frame(dc, {area.left, area.top + textHeight / 2, area.right, area.bottom}, GetSysColor(COLOR_BTNSHADOW));
            if (window.text.empty()) return;
            // The caption sits on the frame's top edge, with the face behind it and a little room.
            RECT caption = {0, 0, 0, 0};
            DrawTextW(dc, window.text.c_str(), static_cast<int>(window.text.size()), &caption,
                      DT_CALCRECT | DT_SINGLELINE);
            const LONG right = std::min<LONG>(area.right - 6, area.left + 8 + caption.right + 2);
            Fill(dc, {area.left + 6, area.top, right, area.top + textHeight}, kFace);
            Text(dc, {area.left + 8, area.top, right, area.top + textHeight}, window.text, DT_SINGLELINE,
                 InkOf(window));
            return;
        }
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return PaintCheckBox(dc, area, window, false);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return PaintCheckBox(dc, area, window, true);
        default:
            Fill(dc, area, kFace);
            Frame(dc, area, kEdge);
            if ((window.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) Frame(dc, Inset(area, 1), kEdge);
            Text(dc, area, window.text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, InkOf(window));
    }
}

void PaintStatic(HDC dc, const RECT& area, const PictureWindow& window) {
    const DWORD type = window.style & 0x1Fu;
    if (type == kStaticOwnerDraw) {
        if (!OwnerDraws(dc, window, ODT_STATIC, 0, area, 0, 0)) Frame(dc, area, kEdge);
        return;
    }
    if (type > SS_RIGHT) return Frame(dc, area, kEdge);
    const UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    Text(dc, area, window.text, align, InkOf(window));
}

// A filled triangle pointing up, down, left or right, centred in rect.
enum class Pointing { Up, Down, Left, Right };
void ArrowGlyph(HDC dc, const RECT& rect, Pointing pointing, COLORREF color) {
    const int middleX = (rect.left + rect.right) / 2, middleY = (rect.top + rect.bottom) / 2;
    const int size = std::max(1, std::min<int>(4, std::min(rect.right - rect.left, rect.bottom - rect.top) / 3));
    for (int row = 0; row < size; ++row) {
        // Row 0 is the point; each row further is one pixel wider on both sides.
        switch (pointing) {
            case Pointing::Up: Line(dc, middleX - row, middleY - size / 2 + row, middleX + row + 1, middleY - size / 2 + row, color); break;
            case Pointing::Down: Line(dc, middleX - row, middleY + size / 2 - row, middleX + row + 1, middleY + size / 2 - row, color); break;
            case Pointing::Left: Line(dc, middleX - size / 2 + row, middleY - row, middleX - size / 2 + row, middleY + row + 1, color); break;
            case Pointing::Right: Line(dc, middleX + size / 2 - row, middleY - row, middleX + size / 2 - row, middleY + row + 1, color); break;
        }
    }
}

// A raised button face with an arrow on it.
void ArrowButton(HDC dc, const RECT& rect, Pointing pointing, COLORREF ink) {
    Fill(dc, rect, kFace);
    Frame(dc, rect, kEdge);
    ArrowGlyph(dc, rect, pointing, ink);
}

// The two arrows at the ends of a bar along its length (each at most kScrollArrow long, half the bar
// when it is shorter), and between them the track with its thumb when there is room for one.
constexpr int kScrollArrow = 17;
// The thumb in the track at position at of a range of span (both from its start).
constexpr int kSmallestThumb = 8;
// The thumb at position at of span positions past the first page; its length is the track's share
// that one page (page positions) takes of all of them, as a Windows scroll bar draws it, and never
// shorter than kSmallestThumb (a bar with no page size draws the shortest thumb).
void PaintThumb(HDC dc, const RECT& track, bool vertical, long long at, long long span, long long page) {
    const int room = vertical ? track.bottom - track.top : track.right - track.left;
    if (room < kSmallestThumb) return;
    span = std::max(1LL, span);
    page = std::max(0LL, page);
    at = std::clamp(at, 0LL, span);
    const int length = static_cast<int>(std::clamp<long long>(room * page / (span + page), kSmallestThumb, room));
    const int offset = static_cast<int>(at * (room - length) / span);
    RECT thumb = track;
    if (vertical) thumb.top += offset, thumb.bottom = thumb.top + length;
    else thumb.left += offset, thumb.right = thumb.left + length;
    Fill(dc, thumb, kFace);
    Frame(dc, thumb, kEdge);
}

void PaintArrowBar(HDC dc, const RECT& area, const PictureWindow& window, bool vertical, bool withThumb) {
    const int length = vertical ? area.bottom - area.top : area.right - area.left;
    const int arrow = std::min(kScrollArrow, length / 2);
    RECT first = area, second = area, track = area;
    if (vertical) {
        first.bottom = area.top + arrow;
        second.top = area.bottom - arrow;
        track = {area.left, first.bottom, area.right, second.top};
    } else {
        first.right = area.left + arrow;
        second.left = area.right - arrow;
        track = {first.right, area.top, second.left, area.bottom};
    }
    const COLORREF ink = InkOf(window);
    ArrowButton(dc, first, vertical ? Pointing::Up : Pointing::Left, ink);
    ArrowButton(dc, second, vertical ? Pointing::Down : Pointing::Right, ink);
    const int room = vertical ? track.bottom - track.top : track.right - track.left;
    if (room <= 0) return;
    Fill(dc, track, kField);
    Frame(dc, track, kEdge);
    if (!withThumb || room < kSmallestThumb) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    SendMessageW(window.handle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The last position is nMax - nPage + 1 with a page size, nMax without one.
    const long long page = info.nPage;
    const long long span = static_cast<long long>(info.nMax) - info.nMin + (page > 0 ? 1 - page : 0);
    PaintThumb(dc, track, vertical, static_cast<long long>(info.nPos) - info.nMin, span, page);
}

// The vertical scroll bar a list or a multi-line edit with WS_VSCROLL shows at its right inside its
// frame: its arrows, greyed with no thumb when there is nothing to scroll, else the thumb at the first
// shown row of the rows past the last screenful, as long as the shown rows' share of all rows.
void PaintOwnScrollBar(HDC dc, const RECT& bar, long long firstShown, long long hiddenRows, long long shownRows) {
    const int arrow = std::min(kScrollArrow, static_cast<int>(bar.bottom - bar.top) / 2);
    const COLORREF ink = hiddenRows > 0 ? kInk : kDisabledInk;
    ArrowButton(dc, {bar.left, bar.top, bar.right, bar.top + arrow}, Pointing::Up, ink);
    ArrowButton(dc, {bar.left, bar.bottom - arrow, bar.right, bar.bottom}, Pointing::Down, ink);
    const RECT track = {bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
    if (track.bottom <= track.top) return;
    Fill(dc, track, kField);
    Frame(dc, track, kEdge);
    if (hiddenRows > 0 && track.bottom - track.top >= kSmallestThumb) {
        PaintThumb(dc, track, true, firstShown, hiddenRows, shownRows);
    }
}

// The inside of a framed control, less the scroll bar its WS_VSCROLL style gives it (*bar).
RECT InsideWithBar(const RECT& area, const PictureWindow& window, RECT* bar) {
    RECT inside = Inset(area, 1);
    *bar = {inside.right, inside.top, inside.right, inside.bottom};
    if (window.style & WS_VSCROLL) {
        bar->left = std::max<LONG>(inside.left, inside.right - kScrollArrow);
        inside.right = bar->left;
    }
    return inside;
}

void PaintEdit(HDC dc, const RECT& area, const PictureWindow& window) {
    // A disabled or read-only edit is coloured as a static control (WM_CTLCOLORSTATIC): the face.
    Fill(dc, area, window.style & (WS_DISABLED | ES_READONLY) ? kFace : kField);
    Frame(dc, area, kEdge);
    const bool multiline = (window.style & ES_MULTILINE) != 0;
    RECT bar{};
    const RECT inside = multiline ? InsideWithBar(area, window, &bar) : Inset(area, 1);
    // A multi-line edit without ES_AUTOHSCROLL breaks its lines between words at its right edge.
    const UINT wrap = (window.style & ES_AUTOHSCROLL) ? 0 : DT_WORDBREAK;
    const UINT lines = multiline ? DT_LEFT | wrap : DT_SINGLELINE | DT_VCENTER;
    // The text stays inside the frame (and off the scroll bar), however many lines it has.
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    RECT text = {inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2};
    if (!multiline) text = Inset(area, 3);
    Text(dc, text, window.text, lines | DT_NOPREFIX, InkOf(window));
    SelectClipRgn(dc, nullptr);
    if (!multiline || !(window.style & WS_VSCROLL)) return;
    // A multi-line edit's bar is always there; it scrolls when the text is taller than the inside.
    RECT measured = {0, 0, text.right - text.left, 0};
    DrawTextW(dc, window.text.c_str(), static_cast<int>(window.text.size()), &measured,
              DT_CALCRECT | DT_LEFT | wrap | DT_NOPREFIX);
    const long long lineHeight = std::max(1, TextHeight(dc));
    const long long shownLines = std::max<long long>(1, (text.bottom - text.top) / lineHeight);
    const long long allLines = (measured.bottom - measured.top + lineHeight - 1) / lineHeight;
    PaintOwnScrollBar(dc, bar, 0, std::max(0LL, allLines - shownLines), shownLines);
}

void PaintComboBox(HDC dc, const RECT& area, const PictureWindow& window) {
    // The window is the closed box: its selection field and the drop-down button.
    const int closedHeight = area.bottom - area.top;
    const RECT box = area;
    Fill(dc, box, kField);
    Frame(dc, box, kEdge);
    const RECT button = {std::max<LONG>(box.left, box.right - closedHeight), box.top, box.right, box.bottom};
    Fill(dc, Inset(button, 1), kFace);
    Frame(dc, button, kEdge);
    const int middleX = (button.left + button.right) / 2, middleY = (button.top + button.bottom) / 2;
    for (int row = 0; row < 3; ++row) Line(dc, middleX - 3 + row, middleY - 1 + row, middleX + 4 - row, middleY - 1 + row, kInk);
    const auto selected = static_cast<int>(SendMessageW(window.handle, CB_GETCURSEL, 0, 0));
    const RECT field = {box.left + 2, box.top + 2, button.left - 1, box.bottom - 2};
    if ((window.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && selected != CB_ERR) {
        const auto data = static_cast<ULONG_PTR>(SendMessageW(window.handle, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        if (OwnerDraws(dc, window, ODT_COMBOBOX, selected, field, ODS_COMBOBOXEDIT, data)) return;
    }
    const std::u16string text =
        selected == CB_ERR ? window.text : ItemText(window.handle, CB_GETLBTEXTLEN, CB_GETLBTEXT, selected);
    Text(dc, {box.left + 3, box.top, button.left - 2, box.bottom}, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
         InkOf(window));
}

void PaintListBox(HDC dc, const RECT& area, const PictureWindow& window) {
    Fill(dc, area, kField);
    Frame(dc, area, kEdge);
    const auto count = static_cast<int>(SendMessageW(window.handle, LB_GETCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(window.handle, LB_GETCURSEL, 0, 0));
    const int lineHeight = std::max<int>(TextHeight(dc), static_cast<int>(SendMessageW(window.handle, LB_GETITEMHEIGHT, 0, 0)));
    RECT bar{};
    RECT inside = InsideWithBar(area, window, &bar);
    const int shownRows = std::max(1, static_cast<int>(inside.bottom - inside.top - 1) / std::max(1, lineHeight));
    const int firstShown = std::clamp(static_cast<int>(SendMessageW(window.handle, LB_GETTOPINDEX, 0, 0)), 0,
                                      std::max(0, count - 1));
    // A list's bar shows only while it has more rows than it shows, as Windows' list boxes do.
    if ((window.style & WS_VSCROLL) && count > shownRows) {
        PaintOwnScrollBar(dc, bar, firstShown, count - shownRows, shownRows);
    } else {
        inside.right = area.right - 1;
    }
    // Rows stay inside the frame (and off the scroll bar): the last one shown whole or cut at the edge.
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    int top = inside.top + 1;
    for (int index = firstShown; index < count && top < inside.bottom; ++index, top += lineHeight) {
        const RECT line = {inside.left, top, inside.right, top + lineHeight};
        if (window.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            const auto data = static_cast<ULONG_PTR>(SendMessageW(window.handle, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
            if (OwnerDraws(dc, window, ODT_LISTBOX, index, line, index == selected ? ODS_SELECTED : 0, data)) continue;
        }
        if (index == selected) Fill(dc, line, kHighlight);
        Text(dc, {line.left + 2, line.top, line.right, line.bottom},
             ItemText(window.handle, LB_GETTEXTLEN, LB_GETTEXT, index), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
             index == selected ? kHighlightInk : InkOf(window));
    }
    SelectClipRgn(dc, nullptr);
}

void PaintTrackBar(HDC dc, const RECT& area, const PictureWindow& window) {
    const auto low = static_cast<int>(SendMessageW(window.handle, TBM_GETRANGEMIN, 0, 0));
    const auto high = static_cast<int>(SendMessageW(window.handle, TBM_GETRANGEMAX, 0, 0));
    const auto position = static_cast<int>(SendMessageW(window.handle, TBM_GETPOS, 0, 0));
    const int middleY = (area.top + area.bottom) / 2;
    const int left = area.left + 4, right = area.right - 5;
    Line(dc, left, middleY, right, middleY, kEdge);
    const long long span = std::max(1LL, static_cast<long long>(high) - low);
    const int thumbX = left + static_cast<int>((static_cast<long long>(position) - low) * (right - left) / span);
    const RECT thumb = {thumbX - 3, middleY - 6, thumbX + 4, middleY + 7};
    Fill(dc, thumb, kFace);
    Frame(dc, thumb, kEdge);
}

void PaintTabControl(HDC dc, const RECT& area, const PictureWindow& window) {
    const auto count = static_cast<int>(SendMessageW(window.handle, TCM_GETITEMCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(window.handle, TCM_GETCURSEL, 0, 0));
    // The strip leaves room above a caption of an inactive tab, which stands kTabDrop lower, as
    // much as under it: a line of Japanese, with nothing below its baseline, sits high in its line.
    const int tabHeight = TextHeight(dc) + kTabRoom;
    Frame(dc, {area.left, area.top + tabHeight - 1, area.right, area.bottom}, kEdge);
    int left = area.left;
    for (int index = 0; index < count && left < area.right; ++index) {
        WCHAR caption[kMaxItemText] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = static_cast<int>(kMaxItemText);
        SendMessageW(window.handle, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const std::u16string text = caption;
        RECT measured = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
        const RECT tab = {left, area.top + (index == selected ? 0 : kTabDrop), left + measured.right + 2 * kTabPadding,
                          area.top + tabHeight};
        Fill(dc, tab, index == selected ? kField : kFace);
        Frame(dc, tab, kEdge);
        Text(dc, tab, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, InkOf(window));
        left = tab.right - 1;
    }
}

// A tree view's items from the top: each item one line, children indented under an expanded item;
// with TVS_HASBUTTONS a box with "+" or "-" before an item that has children; the selected item
// highlighted.
void PaintTreeView(HDC dc, const RECT& area, const PictureWindow& window) {
    constexpr int kIndent = 12, kBoxSide = 9;
    Fill(dc, area, kField);
    Frame(dc, area, kEdge);
    const int lineHeight = TextHeight(dc) + 2;
    const auto next = [&](HTREEITEM item, UINT how) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(window.handle, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    };
    const HTREEITEM selected = next(nullptr, TVGN_CARET);
    int top = area.top + 2;
    // Depth-first over the shown items, bounded by the window's height.
    std::vector<std::pair<HTREEITEM, int>> pending;
    for (HTREEITEM root = next(nullptr, TVGN_ROOT); root; root = next(root, TVGN_NEXT)) pending.emplace_back(root, 0);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty() && top + lineHeight <= area.bottom) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        WCHAR text[kMaxItemText] = {};
        TVITEMW record{};
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.pszText = text;
        record.cchTextMax = static_cast<int>(kMaxItemText);
        SendMessageW(window.handle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
        const int left = area.left + 3 + depth * kIndent;
        const HTREEITEM child = next(item, TVGN_CHILD);
        const bool expanded = (SendMessageW(window.handle, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
                               TVIS_EXPANDED) != 0;
        if (child && (window.style & TVS_HASBUTTONS)) {
            const int boxTop = top + (lineHeight - kBoxSide) / 2;
            const RECT box = {left, boxTop, left + kBoxSide, boxTop + kBoxSide};
            Frame(dc, box, kEdge);
            Line(dc, box.left + 2, boxTop + kBoxSide / 2, box.right - 2, boxTop + kBoxSide / 2, kInk);
            if (!expanded) Line(dc, box.left + kBoxSide / 2, boxTop + 2, box.left + kBoxSide / 2, box.bottom - 2, kInk);
        }
        const RECT line = {left + kBoxSide + 3, top, area.right - 1, top + lineHeight};
        if (item == selected) Fill(dc, line, kHighlight);
        Text(dc, {line.left + 1, line.top, line.right, line.bottom}, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
             item == selected ? kHighlightInk : InkOf(window));
        top += lineHeight;
        if (child && expanded) {
            std::vector<HTREEITEM> children;
            for (HTREEITEM each = child; each; each = next(each, TVGN_NEXT)) children.push_back(each);
            for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth + 1);
        }
    }
}

void PaintScrollBar(HDC dc, const RECT& area, const PictureWindow& window) {
    PaintArrowBar(dc, area, window, (window.style & SBS_VERT) != 0, true);
}

void PaintUpDown(HDC dc, const RECT& area, const PictureWindow& window) {
    PaintArrowBar(dc, area, window, (window.style & UDS_HORZ) == 0, false);
}

// Dialogs and windows of other classes: a face, and a frame for controls.
void PaintPlain(HDC dc, const RECT& area, const PictureWindow& window) {
    Fill(dc, area, kFace);
    if ((window.style & WS_CHILD) && window.className != u"#32770") Frame(dc, area, kEdge);
}

struct PainterRow {
    const char16_t* className;
    void (*paint)(HDC dc, const RECT& area, const PictureWindow& window);
};

constexpr PainterRow kPainters[] = {
    {u"Button", PaintButton},
    {u"Static", PaintStatic},
    {u"Edit", PaintEdit},
    {u"ComboBox", PaintComboBox},
    {u"ListBox", PaintListBox},
    {u"msctls_trackbar32", PaintTrackBar},
    {u"SysTabControl32", PaintTabControl},
    {u"SysTreeView32", PaintTreeView},
    {u"ScrollBar", PaintScrollBar},
    {u"msctls_updown32", PaintUpDown},
};

}  // namespace

void PaintPictureWindow(HDC dc, const RECT& area, const PictureWindow& window) {
    for (const PainterRow& row : kPainters) {
        if (WideEqualsNoCase(row.className, window.className)) return row.paint(dc, area, window);
    }
    PaintPlain(dc, area, window);
}

}  // namespace tavl::platform
