// Moving windows, MulDiv, the pointer, the posted-message peek and the recorded help requests of
// the headless window system.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/kernel32.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/pointer_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_queue.h"
#include "platform/windows/winhelp.h"
#include "platform/windows/winhelp_control.h"

namespace tavl {
namespace {

class WindowPlacement : public ::testing::Test {
protected:
    void TearDown() override {
        machine::DestroyThreadWindows();
        machine::ClearHelpRequests();
    }
};

struct MulDivCase {
    int number, numerator, denominator, result;
};

TEST_F(WindowPlacement, MulDivRoundsHalfAwayFromZeroAndFailsWithMinusOne) {
    const std::vector<MulDivCase> cases = {
        {10, 3, 4, 8},   {-10, 3, 4, -8},  {10, -3, 4, -8}, {5, 1, 2, 3},   {-5, 1, 2, -3}, {7, 1, 3, 2},
        {1, 1, 0, -1},   {0x40000000, 4, 1, -1},            {0x40000000, 3, 2, 0x60000000},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST_F(WindowPlacement, MoveWindowPlacesAChildInItsParentsClientArea) {
    HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"Static", u"", WS_CHILD, 10, 20, 80, 40, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(MoveWindow(child, 5, 6, 7, 8, TRUE));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 105);
    EXPECT_EQ(rect.top, 56);
    EXPECT_EQ(rect.right, 112);
    EXPECT_EQ(rect.bottom, 64);
    SetLastError(0);
    EXPECT_FALSE(MoveWindow(reinterpret_cast<HWND>(0x7777), 0, 0, 1, 1, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowPlacement, CursorPositionIsTheScriptedPointer) {
    machine::SetCursorPosition({12, 34});
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 34);
    machine::SetCursorPosition({});
}

TEST_F(WindowPlacement, PeekFindsPostedMessagesByWindowAndRange) {
    HWND first = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PostMessageW(first, WM_USER + 1, 1, 0);
    PostMessageW(second, WM_USER + 2, 2, 0);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, first, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(message.hwnd, second);
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&message, first, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageW(&message, first, 0, 0, PM_NOREMOVE)) << "removed";
    EXPECT_EQ(machine::PumpMessages(), 1u);
}

TEST_F(WindowPlacement, HelpRequestsAreRecordedWithTheirPairs) {
    const DWORD pairs[] = {2003, 501, 2004, 502, 0, 0};
    EXPECT_TRUE(WinHelpW(nullptr, u"C:\\help.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(pairs)));
    EXPECT_TRUE(WinHelpW(nullptr, u"C:\\help.hlp", HELP_CONTEXT, 20001));
    SetLastError(0);
    EXPECT_FALSE(WinHelpW(nullptr, nullptr, HELP_CONTEXT, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    const std::vector<machine::HelpRequest> requests = machine::RecordedHelpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, u"C:\\help.hlp");
    EXPECT_EQ(requests[0].pairs, (std::vector<std::pair<DWORD, DWORD>>{{2003, 501}, {2004, 502}}));
    EXPECT_EQ(requests[1].pairs, (std::vector<std::pair<DWORD, DWORD>>{{20001, 0}}));
}

}  // namespace
}  // namespace tavl
