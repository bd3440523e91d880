// Window geometry of the headless window system: rectangles through parents, moving and z-order,
// the update flag, scroll-bar arrows and FindWindowW.
#include <gtest/gtest.h>

#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/gdi/wingdi.h"

namespace tavl {
namespace {

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = CreateWindowExW(0, u"Static", u"top", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
        child_ = Child(10, 20, 1);
        ASSERT_TRUE(top_ && child_);
    }
    void TearDown() override { machine::DestroyThreadWindows(); }
    HWND Child(int x, int y, int id) {
        return CreateWindowExW(0, u"Static", nullptr, WS_CHILD, x, y, 40, 30, top_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(WindowGeometry, RectanglesAndPointsFollowTheParents) {
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child_, &rect));
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 70);
    EXPECT_EQ(rect.right, 150);
    EXPECT_EQ(rect.bottom, 100);
    ASSERT_TRUE(GetClientRect(child_, &rect));
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 30);
    POINT point{5, 5};
    ASSERT_TRUE(ClientToScreen(child_, &point));
    EXPECT_EQ(point.x, 115);
    EXPECT_EQ(point.y, 75);
    ASSERT_TRUE(ScreenToClient(top_, &point));
    EXPECT_EQ(point.x, 15);
    EXPECT_EQ(point.y, 25);
    EXPECT_FALSE(GetWindowRect(nullptr, &rect));
}

TEST_F(WindowGeometry, SetWindowPosMovesSizesAndReorders) {
    HWND second = Child(0, 0, 2);
    HWND third = Child(0, 0, 3);
    ASSERT_TRUE(SetWindowPos(third, child_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(child_, GW_HWNDNEXT), third) << "placed after the given sibling";
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), second);
    ASSERT_TRUE(SetWindowPos(child_, HWND_BOTTOM, 1, 2, 3, 4, 0));
    EXPECT_EQ(GetWindow(child_, GW_HWNDNEXT), nullptr);
    RECT rect{};
    GetClientRect(child_, &rect);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    ASSERT_TRUE(SetWindowPos(child_, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    GetWindowRect(child_, &rect);
    EXPECT_EQ(rect.left, 107);
    EXPECT_EQ(rect.right, 110) << "the size is kept";
}

TEST_F(WindowGeometry, UpdateFlagScrollArrowsAndFindWindow) {
    EXPECT_FALSE(GetUpdateRect(child_, nullptr, FALSE));
    InvalidateRect(child_, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(child_, nullptr, FALSE));
    ValidateRect(child_, nullptr);
    EXPECT_FALSE(GetUpdateRect(child_, nullptr, FALSE));

    EXPECT_TRUE(EnableScrollBar(child_, SB_CTL, ESB_DISABLE_BOTH));
    EXPECT_EQ(machine::ScrollBarArrows(child_), ESB_DISABLE_BOTH);
    EXPECT_FALSE(EnableScrollBar(child_, 0, ESB_ENABLE_BOTH)) << "only a scroll-bar control";

    EXPECT_EQ(FindWindowW(u"static", u"top"), top_);
    EXPECT_EQ(FindWindowW(u"Static", u"other"), nullptr);
    EXPECT_EQ(FindWindowW(u"Shell_TrayWnd", nullptr), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(999), 0u);
}

}  // namespace
}  // namespace tavl
