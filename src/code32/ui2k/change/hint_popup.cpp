// The hint pop-up beside a control: made hidden with a 1,000 ms show timer on the page, destroyed
// on the next hide, and painted on its window as text in the page's font on a pale yellow face.
#include <algorithm>
#include <string_view>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/model_tables/small_tables.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/gdi/wingdi.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/change/hint_placement.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// Drives one hint window per context through the page layer's state, which holds the window, its
// timer, the control's id and a key for the spot or entry shown. A show request compares itself
// with that state, drops the old hint, finds the new text, measures it in the page's font, places
// it and starts the timer. Hiding is the same call without a control. Painting reads the text back
// from the window, so no buffer has to outlive the show call.
constexpr int kPresetCommentPart = 2;
constexpr UINT kHintDelayMs = 1000;
constexpr size_t kHintChars = 1025;
constexpr LONG kPaddingX = 8;
constexpr LONG kPaddingY = 6;
constexpr int kTextInset = 2;
constexpr COLORREF kHintFace = 0xD8FFFF;  // RGB(255, 255, 216)
constexpr COLORREF kHintInk = 0;
constexpr LPARAM kNoItemData = -1;

// Answers false for a null control, which ShowHintPopup relies on when it is called to hide.
bool IsComboKind(const ControlRecord* control) {
    return control && (control->kind == kKindComboBox || control->kind == kKindPictureCombo);
}

HWND ControlWindow(const ControlRecord& control, HWND pageWindow) {
    return control.window ? control.window : GetDlgItem(pageWindow, control.controlId);
}

// Resets the timer, window, id and key together, so that the next show request can't match a hint
// that is gone. It also runs when there is no hint, and then still posts the paint message.
void DestroyHint(PageLayerState& layer, HWND pageWindow) {
    // Taken before the id is cleared, because the choice at the end depends on it: with the timer
    // still pending, no repaint of the page is asked for.
    const bool timerPending = layer.hintTimer != 0;
    if (timerPending) KillTimer(pageWindow, layer.hintTimer);
    layer.hintTimer = 0;
    if (layer.hintWindow) DestroyWindow(layer.hintWindow);
    layer.hintWindow = nullptr;
    layer.hintControlId = 0;
    layer.hintIndex = 0;
    if (!timerPending && pageWindow) PostMessageW(pageWindow, WM_PAINT, 0, 0);
}

const OwnerDrawItemSize* FindItemSize(uint16_t controlId) {
    // A row with control id 0 ends the table, so an id of 0 finds nothing.
    for (const OwnerDrawItemSize* row = GetOwnerDrawItemSizeTable(); row && row->controlId != 0; ++row) {
        if (row->controlId == controlId) return row;
    }
    return nullptr;
}

// The comment of the preset entry under the anchor (page client coordinates) of a preset icon
// list, with each backslash-n made a line break; the anchor moves to the entry's centre.
void ReadPresetEntryHint(PrinterContext* context, ControlRecord& control, HWND window, HWND pageWindow,
                         POINT& anchor, WCHAR* text) {
    const OwnerDrawItemSize* item = FindItemSize(control.controlId);
    // Each early return leaves the text empty, which ReadHintText reports as no hint. This one
    // also keeps the division by the item width below from dividing by zero.
    if (!item || item->width <= 0 || item->height <= 0) return;
    RECT bounds{};
    GetWindowRect(window, &bounds);
    POINT origin{bounds.left, bounds.top};
    ScreenToClient(pageWindow, &origin);
    // Only the first row of icons counts: a point at or below one item height gives no hint.
    if (anchor.x < origin.x || anchor.y < origin.y || anchor.y - origin.y >= item->height) return;
    const LRESULT top = SendMessageW(window, LB_GETTOPINDEX, 0, 0);
    // With items 40 wide, the list at x 10 and the anchor at x 95, the column is 85 / 40 = 2. If
    // the top index is 3, the entry is 5 and the anchor moves to 10 + 80 + 20 = 110.
    const LRESULT column = (anchor.x - origin.x) / item->width;
    if (top < 0 || top + column >= SendMessageW(window, LB_GETCOUNT, 0, 0)) return;
    anchor = {origin.x + static_cast<LONG>(column) * item->width + item->width / 2, origin.y + item->height / 2};

    WCHAR comment[kHintChars] = {};
    // The push and the pop must stay paired around the read, so no return may come between them.
    PushDevMode(context);
    ReadPresetListEntry(context, &control, static_cast<int>(top + column), kPresetCommentPart, comment, kHintChars);
    PopDevMode(context, true);
    size_t out = 0;
    // One step can write two characters and the terminator follows, so the loop needs out to be at
    // most 1022. A line break written there fills 1022 and 1023 and leaves 1024, the last place,
    // for the zero.
    for (size_t at = 0; comment[at] && out + 2 < kHintChars; ++at) {
        if (comment[at] == u'\\' && comment[at + 1] == u'n') {
            text[out++] = u'\r';
            text[out++] = u'\n';
            ++at;
        } else {
            text[out++] = comment[at];
        }
    }
    text[out] = 0;
}

// The hint text of the control: its own hint string; for a combo entry the entry's option hint
// or its text; for a preset icon list the comment of the entry under the anchor. False when the
// control has no hint (a preset icon list: an empty comment).
bool ReadHintText(PrinterContext* context, ControlRecord& control, HWND window, HWND pageWindow, int entry,
                  POINT& anchor, WCHAR* text) {
    text[0] = 0;
    // The control's own hint string wins over any entry text, whatever the kind, and the anchor
    // then stays where it was.
    if (control.hintId != 0) {
        LoadDriverString(context, control.hintId, text, kHintChars, ExpandValue::Yes);
        return true;
    }
    if (control.kind == kKindPresetList) {
        ReadPresetEntryHint(context, control, window, pageWindow, anchor, text);
        return text[0] != 0;
    }
    if (!IsComboKind(&control) || entry < 0) return false;
    const LRESULT data = SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
    // CB_GETITEMDATA also answers -1 (CB_ERR) on failure, so both cases skip the lookup and fall
    // through to the entry's text.
    const uint16_t hint = data == kNoItemData ? 0 : FindOptionHint(&control, static_cast<uint16_t>(data));
    if (hint != 0) {
        LoadDriverString(context, hint, text, kHintChars, ExpandValue::Yes);
        return true;
    }
    const LRESULT length = SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0);
    // The length leaves out the terminator, so at most 1,024 characters fit. For a longer entry or
    // CB_ERR the text stays empty, yet the answer is still true.
    if (length >= 0 && static_cast<size_t>(length) < kHintChars)
        SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text));
    return true;
}

// The size of the text's lines (split at LF): the widest line by the number of lines.
SIZE MeasureHintText(std::u16string_view text, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (font) SelectObject(dc, font);
    SIZE total{0, 0};
    LONG lineHeight = 0;
    LONG lines = 0;
    size_t start = 0;
    while (true) {
        // The last line has no LF, so the end is capped at the text's size. "ab", CR, LF, "cd"
        // gives LF at 3 and the line "ab" once its CR is cut, then "cd" from 4 to 6: two lines, 32
        // high if a line is 16.
        const size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &size);
        total.cx = std::max(total.cx, size.cx);
        lineHeight = std::max(lineHeight, size.cy);
        ++lines;
        if (end == text.size()) break;
        start = end + 1;
    }
    DeleteDC(dc);
    total.cy = lineHeight * lines;
    return total;
}

}  // namespace

void ShowHintPopup(PrinterContext* context, ControlRecord* control, HWND pageWindow, int x, int y, int index) {
    if (!context || !context->workArea) return;
    PageLayerState& layer = context->workArea->pageLayer;
    HWND window = control ? ControlWindow(*control, pageWindow) : nullptr;
    int key = x;
    if (IsComboKind(control)) {
        // Without an index the combo's current selection is the key; with nothing selected that is
        // -1, and only the control's own hint string can then give a text.
        key = index >= 0 ? index : static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
    }
    // For kinds other than combos the key is x, so moving sideways within a control makes its hint
    // again, while moving only up or down keeps it.
    if (control && layer.hintWindow && layer.hintControlId == control->controlId && layer.hintIndex == key) return;
    // While the show timer is set, a call without a control leaves the hint in place; a call for
    // another control or key goes on and replaces it.
    if (!control && layer.hintWindow && layer.hintTimer != 0) return;
    DestroyHint(layer, pageWindow);
    if (!control || !window) return;

    WCHAR text[kHintChars];
    POINT anchor{x, y};
    if (!ReadHintText(context, *control, window, pageWindow, IsComboKind(control) ? key : -1, anchor, text)) return;
    const auto pageFont = reinterpret_cast<HFONT>(SendMessageW(pageWindow, WM_GETFONT, 0, 0));
    const SIZE size = MeasureHintText(text, pageFont);
    // Converted only now, because ReadHintText reads and may move the anchor in page client
    // coordinates.
    ClientToScreen(pageWindow, &anchor);
    const POINT at = PlaceHint(anchor, size, HintWorkArea());
    layer.hintWindow = CreateWindowExW(0, u"STATIC", text, WS_POPUP | WS_BORDER, at.x, at.y, size.cx + kPaddingX,
                                       size.cy + kPaddingY, pageWindow, nullptr, LoadLanguageResourceDll(context),
                                       nullptr);
    // The id, key and timer are set only once the window exists, so after a failure the next
    // request tries again.
    if (!layer.hintWindow) return;
    SendMessageW(layer.hintWindow, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), FALSE);
    layer.hintControlId = control->controlId;
    layer.hintIndex = key;
    layer.hintControlWindow = window;
    layer.hintTimer = SetTimer(pageWindow, kHintTimerId, kHintDelayMs, nullptr);
}

void HideHintPopup(PrinterContext* context, ControlRecord*, HWND pageWindow) {
    ShowHintPopup(context, nullptr, pageWindow, 0, 0, -1);
}

int ScaleFontHeight(HDC, int height) { return height; }

void PaintHintPopup(PrinterContext* context) {
    if (!context || !context->workArea || !context->workArea->pageLayer.hintWindow) return;
    HWND hint = context->workArea->pageLayer.hintWindow;
    WCHAR text[kHintChars] = {};
    GetWindowTextW(hint, text, static_cast<int>(kHintChars));
    RECT client{};
    GetClientRect(hint, &client);
    HDC dc = GetDC(hint);
    if (!dc) return;
    // The font is the one given by WM_SETFONT, the same one the text was measured in.
    const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hint, WM_GETFONT, 0, 0)));
    HBRUSH face = CreateSolidBrush(kHintFace);
    FillRect(dc, &client, face);
    SetTextColor(dc, kHintInk);
    SetBkMode(dc, TRANSPARENT);
    // The padding added at creation pays for this inset: of 8 extra pixels across, a one-pixel
    // border takes 2 and the insets 4, leaving 2 spare; of 6 down, nothing is left.
    RECT inset{client.left + kTextInset, client.top + kTextInset, client.right - kTextInset, client.bottom - kTextInset};
    DrawTextW(dc, text, -1, &inset, DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS);
    SelectObject(dc, previousFont);
    DeleteObject(face);
    ReleaseDC(hint, dc);
    // Drawing through GetDC doesn't clear the update region as BeginPaint would, so without this
    // Windows would keep sending WM_PAINT.
    ValidateRect(hint, nullptr);
}

}  // namespace tavl
