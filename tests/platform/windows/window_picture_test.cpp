// Window pictures: a window and its visible children drawn into a bitmap the window's size, each
// control showing its state.
#include <gtest/gtest.h>

#include "../control_test_helpers.h"
#include "platform/windows/window_picture_control.h"
#include "platform/gdi/wingdi.h"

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

}  // namespace
}  // namespace tavl
