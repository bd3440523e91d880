// Window pictures: a window and its visible children drawn into a bitmap the window's size, each
// control showing its state.
#include <gtest/gtest.h>

#include "../control_test_helpers.h"
#include "platform/windows/window_picture_control.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_placement.h"

#include <string>
#include <vector>

namespace tavl {
namespace {

class WindowPicture : public ::testing::Test {
protected:
    void TearDown() override { machine::DestroyThreadWindows(); }

    static HWND Child(const char16_t* className, const char16_t* text, DWORD style, HWND parent, RECT at) {
        return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, at.left, at.top,
                               at.right - at.left, at.bottom - at.top, parent, nullptr, nullptr, nullptr);
    }
    // The pixels of a fresh picture of window inside area that differ from its top-left pixel (or,
    // for ink only, that are near black); *size the picture's size.
    static int InkIn(HWND window, RECT area) { return DrawnIn(window, area, nullptr, true); }
    static int DrawnIn(HWND window, RECT area, SIZE* size = nullptr, bool inkOnly = false) {
        HBITMAP picture = machine::PaintWindowPicture(window);
        if (!picture) return -1;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, picture);
        const COLORREF face = GetPixel(dc, 0, 0);
        int drawn = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                drawn += inkOnly ? GetRValue(pixel) < 64 && GetGValue(pixel) < 64 && GetBValue(pixel) < 64 : pixel != face;
            }
        }
        if (size) {
            size->cx = 0;
            while (GetPixel(dc, size->cx, 0) != CLR_INVALID) ++size->cx;
            size->cy = 0;
            while (GetPixel(dc, 0, size->cy) != CLR_INVALID) ++size->cy;
        }
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(picture);
        return drawn;
    }
};

TEST_F(WindowPicture, HasTheWindowsSizeAndDrawsOnlyVisibleChildren) {
    HWND parent = test::MakeReportingParent();
    SIZE size{};
    EXPECT_EQ(DrawnIn(parent, {0, 0, 100, 100}, &size), 0) << "an empty window is all face";
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 100);

    HWND button = Child(u"Button", u"A caption far too long for its button", BS_PUSHBUTTON, parent, {10, 10, 50, 30});
    EXPECT_GT(DrawnIn(parent, {10, 10, 50, 30}), 40);
    EXPECT_EQ(DrawnIn(parent, {50, 0, 100, 100}), 0) << "a child's drawing is clipped to its rectangle";
    ShowWindow(button, SW_HIDE);
    EXPECT_EQ(DrawnIn(parent, {0, 0, 100, 100}), 0);
    EXPECT_EQ(machine::PaintWindowPicture(nullptr), nullptr);
}

TEST_F(WindowPicture, ControlsShowTheirState) {
    HWND parent = test::MakeReportingParent();
    HWND check = Child(u"Button", u"", BS_AUTOCHECKBOX, parent, {0, 0, 12, 12});
    const int unchecked = InkIn(parent, {0, 0, 12, 12});
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(InkIn(parent, {0, 0, 12, 12}), unchecked) << "the check mark";

    HWND combo = Child(u"ComboBox", u"", CBS_DROPDOWNLIST, parent, {0, 20, 100, 80});
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Letter"));
    const RECT comboText = {2, 22, 70, 32};
    const int empty = InkIn(parent, comboText);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_GT(InkIn(parent, comboText), empty + 10) << "the selected item's text";

    HWND tabs = Child(u"SysTabControl32", u"", 0, parent, {0, 84, 100, 100});
    const RECT captions = {0, 84, 100, 100};
    const int noTabs = InkIn(parent, captions);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"Paper");
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_GT(InkIn(parent, captions), noTabs + 10) << "the tab's caption";
}

// An inactive tab stands lower than the current one; its caption keeps room under its top line: a
// line of Japanese, with nothing below its baseline, sits high in its line and touched the line.
TEST_F(WindowPicture, AnInactiveTabsCaptionKeepsRoomUnderItsTopLine) {
    HWND parent = test::MakeReportingParent();
    HWND tabs = Child(u"SysTabControl32", u"", 0, parent, {0, 0, 200, 100});
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"");  // the current tab, without ink of its own
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<LPWSTR>(u"\u8a2d\u5b9a\u4e00\u89a7");
    SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    constexpr int kInactiveTop = 2;  // the inactive tab's top line
    // Inside the inactive tab, clear of its side lines (the empty current tab is 12 pixels wide):
    // the first row the caption draws on, faint pixels included.
    HBITMAP picture = machine::PaintWindowPicture(parent);
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    const COLORREF face = GetPixel(dc, 14, kInactiveTop + 1);
    int captionTop = -1;
    for (int y = kInactiveTop + 1; y < 40 && captionTop < 0; ++y) {
        for (int x = 14; x < 60 && captionTop < 0; ++x) {
            if (GetPixel(dc, x, y) != face) captionTop = y;
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
    ASSERT_GT(captionTop, kInactiveTop) << "the caption is drawn under the tab's top line";
    EXPECT_GE(captionTop - kInactiveTop - 1, 3) << "clear rows between the top line and the caption";
}

// A tree view shows its root items one per line; an item's children show under it, indented, only
// once it is expanded.
TEST_F(WindowPicture, TreeViewsShowTheirItemsAndExpandedChildren) {
    HWND parent = test::MakeReportingParent();
    HWND tree = Child(u"SysTreeView32", u"", TVS_HASBUTTONS, parent, {0, 0, 100, 100});
    const auto insert = [&](HTREEITEM under, const char16_t* text) {
        TVINSERTSTRUCTW item{};
        item.hParent = under;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT;
        item.item.pszText = const_cast<LPWSTR>(text);
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    };
    const RECT below = {0, 40, 100, 100};
    const HTREEITEM paper = insert(TVI_ROOT, u"Paper");
    insert(paper, u"Letter");
    insert(paper, u"Legal");
    const int oneRoot = InkIn(parent, {0, 0, 100, 100});
    EXPECT_GT(oneRoot, 20) << "the root's caption";
    EXPECT_EQ(InkIn(parent, below), 0) << "a collapsed item hides its children";
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(paper));
    EXPECT_GT(InkIn(parent, {0, 0, 100, 100}), oneRoot + 20) << "the children under their item";
}

// A parent that draws every item it is asked to draw in red, and reports what it was asked.
std::vector<DRAWITEMSTRUCT>& DrawRequests() {
    static std::vector<DRAWITEMSTRUCT> requests;
    return requests;
}
LRESULT DrawingParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DRAWITEM) return DefWindowProcW(window, message, wParam, lParam);
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    DrawRequests().push_back(*item);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(item->hDC, &item->rcItem, red);
    DeleteObject(red);
    return TRUE;
}

// Radio buttons are round and show their dot; an edit shows its text; owner-drawn controls are
// drawn by their owner through WM_DRAWITEM, as Windows draws them.
TEST_F(WindowPicture, RadioButtonsEditsAndOwnerDrawnControlsAreDrawnAsOnWindows) {
    HWND parent = test::MakeReportingParent();
    HWND radio = Child(u"Button", u"", BS_AUTORADIOBUTTON, parent, {0, 0, 12, 12});
    const int corners = DrawnIn(parent, {0, 0, 2, 2}) + DrawnIn(parent, {10, 0, 12, 2});
    EXPECT_EQ(corners, 0) << "a round button leaves its corners";
    const int unchecked = InkIn(parent, {3, 3, 9, 9});
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(InkIn(parent, {3, 3, 9, 9}), unchecked + 8) << "the dot of a checked radio button";

    HWND edit = Child(u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER, parent, {0, 20, 90, 42});
    const RECT inside = {3, 23, 87, 39};
    const int blank = InkIn(parent, inside);
    SetWindowTextW(edit, u"250");
    EXPECT_GT(InkIn(parent, inside), blank + 10) << "the edit's text";

    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DrawingParentProcedure;
        windowClass.lpszClassName = u"TavlDrawingParent";
        return RegisterClassExW(&windowClass);
    }();
    ASSERT_NE(atom, 0);
    HWND owner = CreateWindowExW(0, u"TavlDrawingParent", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 0, 0, 100, 60, owner,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, 1234);
    DrawRequests().clear();
    HBITMAP picture = machine::PaintWindowPicture(owner);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(DrawRequests().size(), 1u);
    EXPECT_EQ(DrawRequests()[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(DrawRequests()[0].CtlID, 77u);
    EXPECT_EQ(DrawRequests()[0].itemID, 0u);
    EXPECT_EQ(DrawRequests()[0].itemData, 1234u);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    const RECT& row = DrawRequests()[0].rcItem;
    EXPECT_EQ(GetPixel(dc, (row.left + row.right) / 2, (row.top + row.bottom) / 2), RGB(255, 0, 0)) << "the owner's drawing";
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
}

// The colour of one pixel of a fresh picture of window.
COLORREF PicturePixel(HWND window, int x, int y) {
    HBITMAP picture = machine::PaintWindowPicture(window);
    if (!picture) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    const COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
    return pixel;
}

// Fills the window's whole client area through a device context of it.
void FillThroughDc(HWND window, COLORREF colour) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

constexpr COLORREF kRed = RGB(255, 0, 0);

// An edit that takes typing fills its field white; a disabled or read-only one is drawn as a static
// control is, on the face colour (COLOR_BTNFACE), a disabled one with grey text.
TEST_F(WindowPicture, DisabledAndReadOnlyEditsFillTheirFieldWithTheFace) {
    const struct {
        const char* name;
        DWORD style;
        COLORREF field;
    } rows[] = {{"enabled", 0, RGB(255, 255, 255)},
                {"disabled", WS_DISABLED, RGB(240, 240, 240)},
                {"read-only", ES_READONLY, RGB(240, 240, 240)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HWND parent = test::MakeReportingParent();
        Child(u"Edit", u"100", ES_AUTOHSCROLL | WS_BORDER | row.style, parent, {0, 0, 90, 22});
        EXPECT_EQ(PicturePixel(parent, 80, 11), row.field);
        EXPECT_EQ(PicturePixel(parent, 0, 11), RGB(112, 112, 112)) << "the frame";
        DestroyWindow(parent);
    }
}

// A spin bar (a short vertical scroll bar) and an up-down control show an arrow in each half; a long
// scroll bar also shows its track and a thumb that follows its position.
TEST_F(WindowPicture, ScrollBarsAndUpDownsShowTheirArrows) {
    HWND parent = test::MakeReportingParent();
    Child(u"ScrollBar", u"", SBS_VERT, parent, {0, 0, 15, 24});
    Child(u"msctls_updown32", u"", 0, parent, {20, 0, 35, 24});
    for (const LONG left : {0L, 20L}) {
        SCOPED_TRACE(left);
        EXPECT_GT(InkIn(parent, {left + 2, 2, left + 13, 11}), 2) << "the up arrow";
        EXPECT_GT(InkIn(parent, {left + 2, 13, left + 13, 22}), 2) << "the down arrow";
    }
    HWND bar = Child(u"ScrollBar", u"", SBS_HORZ, parent, {0, 40, 100, 55});
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, 10, 0, 0, 0};
    SendMessageW(bar, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&info));
    const RECT nearStart = {18, 41, 40, 54}, nearEnd = {60, 41, 82, 54};
    const int startAtZero = DrawnIn(parent, nearStart), endAtZero = DrawnIn(parent, nearEnd);
    info.nPos = 10;
    SendMessageW(bar, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_NE(DrawnIn(parent, nearEnd), endAtZero) << "the thumb moved to the end";
    EXPECT_NE(DrawnIn(parent, nearStart), startAtZero) << "and left the start";
}

// A multi-line edit without ES_AUTOHSCROLL breaks a line too long for it between words, onto the
// next line; with ES_AUTOHSCROLL the line runs on past the right edge. A scroll bar's thumb is as
// long as its page's share of the range, and as short as a thumb gets without a page.
TEST_F(WindowPicture, MultiLineEditsBreakTheirLinesAndThumbsShowThePagesShare) {
    HWND parent = test::MakeReportingParent();
    MoveWindow(parent, 0, 0, 200, 200, FALSE);
    const char16_t text[] = u"Output size: Same as paper size";
    Child(u"Edit", text, ES_MULTILINE | ES_READONLY, parent, {0, 0, 100, 60});
    Child(u"Edit", text, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, parent, {0, 64, 100, 124});
    EXPECT_GT(InkIn(parent, {2, 18, 98, 34}), 10) << "the broken line's rest on the second line";
    EXPECT_EQ(InkIn(parent, {2, 82, 98, 98}), 0) << "one line that runs on";

    HWND bar = Child(u"ScrollBar", u"", SBS_HORZ, parent, {0, 140, 120, 155});
    auto thumbLength = [&](UINT page) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, 0, 9, page, 0, 0};
        SendMessageW(bar, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&info));
        int face = 0;
        for (int x = 0; x < 120; ++x) face += PicturePixel(parent, x, 147) == RGB(240, 240, 240);
        return face;
    };
    const int withoutPage = thumbLength(0), halfPage = thumbLength(5);
    EXPECT_GT(halfPage, withoutPage + 20) << "half the range in a page: a thumb of about half the track";
}

// Overlapping siblings show as Windows stacks them: the first created is on top (a dialog's first
// control), SetWindowPos reorders, and a child with WS_CLIPSIBLINGS (or under a sibling with it)
// never draws on the siblings above it, not even through a transparent group box.
// A list box or a multi-line edit with WS_VSCROLL shows its scroll bar inside its frame (a list only
// while it has more rows than it shows), and its rows or lines stay inside the frame: the frame's
// bottom edge is whole under the last row.
TEST_F(WindowPicture, ListsAndMultiLineEditsShowTheirScrollBarAndKeepTheirRowsInside) {
    HWND parent = test::MakeReportingParent();
    MoveWindow(parent, 0, 0, 200, 200, FALSE);
    const RECT listAt = {0, 0, 120, 60}, editAt = {0, 64, 120, 124}, shortAt = {0, 128, 120, 188};
    HWND list = Child(u"ListBox", u"", WS_VSCROLL, parent, listAt);
    HWND edit = Child(u"Edit", u"", ES_MULTILINE | WS_VSCROLL, parent, editAt);
    HWND shortList = Child(u"ListBox", u"", WS_VSCROLL, parent, shortAt);
    std::u16string lines;
    for (int i = 0; i < 12; ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Row of the list WWWWWWWWWWWWWWWW"));
        lines += u"Line of the field WWWWWWWWWWWWWWWW\r\n";
    }
    SendMessageW(shortList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"One row"));
    SetWindowTextW(edit, lines.c_str());
    HBITMAP picture = machine::PaintWindowPicture(parent);
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    for (const RECT& at : {listAt, editAt}) {
        SCOPED_TRACE(at.top);
        // The bar's up arrow: a button face where the rows' white field would be, with its arrow.
        int arrowInk = 0;
        for (int y = at.top + 2; y < at.top + 16; ++y) {
            for (int x = at.right - 16; x < at.right - 2; ++x) arrowInk += GetRValue(GetPixel(dc, x, y)) < 64;
        }
        EXPECT_EQ(GetPixel(dc, at.right - 4, at.top + 3), RGB(240, 240, 240)) << "the arrow button's face";
        EXPECT_GT(arrowInk, 2) << "the arrow";
        // The frame's bottom edge is whole: no row or line painted over it.
        const COLORREF edge = GetPixel(dc, at.left, (at.top + at.bottom) / 2);
        for (int x = at.left; x < at.right; ++x) EXPECT_EQ(GetPixel(dc, x, at.bottom - 1), edge) << "x " << x;
        // The rows stop at the bar: its track's left edge column holds no text ink.
        int inkOnBar = 0;
        for (int y = at.top + 18; y < at.bottom - 18; ++y) inkOnBar += GetRValue(GetPixel(dc, at.right - 10, y)) < 64;
        EXPECT_EQ(inkOnBar, 0) << "no text over the bar";
    }
    EXPECT_EQ(GetPixel(dc, shortAt.right - 4, shortAt.top + 3), RGB(255, 255, 255)) << "no bar while every row shows";
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
}

TEST_F(WindowPicture, OverlappingSiblingsFollowTheZOrderAndClipSiblings) {
    HWND parent = test::MakeReportingParent();
    HWND edit = Child(u"Edit", u"", 0, parent, {10, 10, 60, 40});
    HWND button = Child(u"Button", u"", BS_PUSHBUTTON, parent, {40, 10, 90, 40});
    const COLORREF field = PicturePixel(parent, 20, 25);
    const COLORREF face = PicturePixel(parent, 80, 25);
    ASSERT_NE(field, face);
    EXPECT_EQ(PicturePixel(parent, 50, 25), field) << "the edit, created first, lies above the button";
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(PicturePixel(parent, 50, 25), face) << "brought to the top";
    DestroyWindow(edit);
    DestroyWindow(button);

    struct Row {
        const char* what;
        DWORD groupStyle, controlStyle;
        bool drawnUnderTheBox;
    };
    const Row rows[] = {
        {"no clipping: the control draws under the transparent box", 0, 0, true},
        {"the control clips its siblings above it", 0, WS_CLIPSIBLINGS, false},
        {"the box above keeps the control out", WS_CLIPSIBLINGS, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HWND group = Child(u"Button", u"", BS_GROUPBOX | row.groupStyle, parent, {0, 0, 60, 60});
        HWND control = Child(u"Static", u"", SS_LEFT | row.controlStyle, parent, {40, 20, 90, 30});
        FillThroughDc(control, kRed);
        EXPECT_EQ(PicturePixel(parent, 45, 25) == kRed, row.drawnUnderTheBox);
        EXPECT_EQ(PicturePixel(parent, 80, 25), kRed) << "the part outside the box is always drawn";
        DestroyWindow(control);
        DestroyWindow(group);
    }
}

// A parent with WS_CLIPCHILDREN does not draw where its children are; without it, it does.
TEST_F(WindowPicture, ClipChildrenKeepsAParentsDrawingOffItsChildren) {
    for (const DWORD style : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
        SCOPED_TRACE(style);
        HWND parent = test::MakeReportingParent();
        HWND holder = Child(u"Static", u"", SS_LEFT | style, parent, {0, 0, 100, 100});
        Child(u"Static", u"", SS_LEFT, holder, {20, 20, 40, 40});
        HDC dc = GetDC(holder);
        ASSERT_NE(dc, nullptr);
        const RECT all = {0, 0, 100, 100};
        HBRUSH brush = CreateSolidBrush(kRed);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(dc, 5, 5), kRed);
        EXPECT_EQ(GetPixel(dc, 30, 30) == kRed, style == 0);
        SelectClipRgn(dc, nullptr);
        brush = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(dc, 30, 30) == RGB(0, 0, 255), style == 0) << "removing the clip keeps the children out";
        ReleaseDC(holder, dc);
        DestroyWindow(parent);
    }
}

// A window drawn into through a device context keeps what lay beneath it where it drew nothing: a
// transparent control (a static's frame) shows its parent's face inside, not a blank surface.
TEST_F(WindowPicture, DrawingThroughADeviceContextKeepsWhatLiesBeneath) {
    HWND parent = test::MakeReportingParent();
    const COLORREF face = PicturePixel(parent, 50, 50);
    HWND frame = Child(u"Static", u"", 0x0007 /* SS_BLACKFRAME */, parent, {10, 10, 60, 60});
    HDC dc = GetDC(frame);
    ASSERT_NE(dc, nullptr);
    const RECT dot = {2, 2, 6, 6};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &dot, red);
    DeleteObject(red);
    ReleaseDC(frame, dc);
    EXPECT_EQ(PicturePixel(parent, 13, 13), kRed) << "what was drawn";
    EXPECT_EQ(PicturePixel(parent, 35, 35), face) << "the parent's face beneath the frame";
}

// A window that paints through GetDC from its WM_PAINT and validates only afterwards, as the driver's
// picture controls do: its first device context is made without asking it to paint again.
int g_paints = 0;
LRESULT PaintsThroughGetDC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    if (++g_paints > 3) return 0;  // a runaway repaint shows as a count, not as a stack overflow
    HDC dc = GetDC(window);
    const RECT all = {0, 0, 8, 8};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    if (dc) FillRect(dc, &all, red);
    DeleteObject(red);
    if (dc) ReleaseDC(window, dc);
    ValidateRect(window, nullptr);
    return 0;
}

TEST_F(WindowPicture, AWindowPaintingThroughGetDcFromItsPaintIsPaintedOnce) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PaintsThroughGetDC;
    windowClass.lpszClassName = u"TavlPaintsThroughGetDC";
    RegisterClassExW(&windowClass);
    HWND parent = test::MakeReportingParent();
    HWND painter = Child(u"TavlPaintsThroughGetDC", u"", 0, parent, {10, 10, 40, 40});
    ASSERT_NE(painter, nullptr);
    InvalidateRect(painter, nullptr, FALSE);
    g_paints = 0;
    EXPECT_EQ(PicturePixel(parent, 12, 12), RGB(255, 0, 0)) << "what the paint drew";
    EXPECT_EQ(g_paints, 1);
}

}  // namespace
}  // namespace tavl
