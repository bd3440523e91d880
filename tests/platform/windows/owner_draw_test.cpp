// What owner-drawn and subclassed controls use: system colours, the window procedure call, the client
// rectangle, the focus rectangle, opaque clipped text and the beep.
#include <gtest/gtest.h>

#include "../control_test_helpers.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/owner_draw_control.h"

namespace tavl {
namespace {

// Exercises the calls that custom-drawn controls depend on, in three ways. Window calls are
// checked through return values, with Echo standing as a procedure whose result proves that its
// arguments arrived. Drawing calls run on a small white off-screen bitmap and are judged by single
// pixels read back from it. The beep is observed through a counter, as it leaves nothing else to
// inspect.
LRESULT Echo(HWND, UINT message, WPARAM wParam, LPARAM lParam) { return message + wParam + lParam; }

TEST(OwnerDraw, CallWindowProcCallsTheGivenProcedure) {
    // 5 + 6 + 7 = 18 shows that message and both parameters were passed on. A null procedure
    // yields 0 instead of being called.
    EXPECT_EQ(CallWindowProcW(Echo, nullptr, 5, 6, 7), 18);
    EXPECT_EQ(CallWindowProcW(nullptr, nullptr, 5, 6, 7), 0);
}

TEST(OwnerDraw, ClientRectangleAndRepaintRequestsNeedALiveWindow) {
    HWND parent = test::MakeReportingParent();
    // Filled with ones so that the zeros expected below must have been written by the call.
    RECT rect{1, 1, 1, 1};
    HWND child = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD, 10, 20, 30, 40, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(GetClientRect(child, &rect));
    // Client coordinates start at the window's own corner: the position 10, 20 disappears and only
    // the size 30 by 40 remains.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 40);
    EXPECT_TRUE(InvalidateRect(child, nullptr, TRUE));
    DestroyWindow(child);
    // The handle is stale from here on, and both calls must report that by failing.
    EXPECT_FALSE(GetClientRect(child, &rect));
    EXPECT_FALSE(InvalidateRect(child, nullptr, TRUE));
    machine::DestroyThreadWindows();
}

// Gives each test a 40 by 20 bitmap filled with white, so any other colour was drawn by the test.
// The bitmap selected before is put back first in TearDown, because GDI does not delete a bitmap
// that is still selected into a device context.
class OwnerDrawPaint : public ::testing::Test {
protected:
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 40, 20);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, 40, 20};
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc_, &all, white);
    }
    void TearDown() override {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(OwnerDrawPaint, AFocusRectangleDrawnTwiceLeavesNoTrace) {
    // Right and bottom are exclusive, so the last corner pixel is 11, 9. Drawing inverts the
    // pixels, which is why a second identical call restores them.
    const RECT rect{2, 2, 12, 10};
    ASSERT_TRUE(DrawFocusRect(dc_, &rect));
    EXPECT_EQ(GetPixel(dc_, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc_, 11, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(255, 255, 255)) << "inside stays";
    DrawFocusRect(dc_, &rect);
    EXPECT_EQ(GetPixel(dc_, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc_, 11, 9), RGB(255, 255, 255));
}

TEST_F(OwnerDrawPaint, OpaqueClippedTextFillsOnlyItsRectangle) {
    const RECT rect{0, 0, 20, 10};
    SetBkColor(dc_, RGB(0, 0, 128));
    SetTextColor(dc_, RGB(255, 255, 255));
    ASSERT_TRUE(ExtTextOutW(dc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, u"WWWWWWWW", 8, nullptr));
    // 19, 9 is the last pixel inside the rectangle; column 20 is the first that clipping must
    // protect.
    EXPECT_EQ(GetPixel(dc_, 19, 9), RGB(0, 0, 128)) << "the background fills the rectangle";
    for (int x = 20; x < 40; ++x) {
        for (int y = 0; y < 20; ++y) ASSERT_EQ(GetPixel(dc_, x, y), RGB(255, 255, 255)) << x << "," << y;
    }
}

TEST(OwnerDraw, BeepsAreCounted) {
    // The counter is compared with its earlier value, since beeps from other tests may already be
    // in it.
    const unsigned before = machine::MessageBeepCount();
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_EQ(machine::MessageBeepCount(), before + 1);
}

}  // namespace
}  // namespace tavl
