// A scroll bar's scroll information (SBM_SETSCROLLINFO, SBM_GETSCROLLINFO, SBM_ENABLE_ARROWS) and
// its own modal tracking of a mouse press, and the message loop the modal loops wait in: timers
// taken as WM_TIMER, WaitMessage, GetMessageW and WM_QUIT; and the class look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../control_test_helpers.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_queue.h"
#include "support/loop_driven_clock.h"

namespace tavl {
namespace {

using test::ControlReports;
using test::MakeReportingParent;

// Drives a scroll bar through its information messages and its modal tracking of a mouse press,
// then tests the message queue and the class look-ups on their own. Sending a button press does
// not return until the tracking has ended, so whatever ends it must be arranged first: a posted
// release, a timer or a quit message. The timed cases use LoopDrivenClock, whose time the waiting
// loop moves on, so they do not depend on real time.
constexpr int kBarWidth = 17 * 3 + 100;  // two arrows, a thumb and 100 pixels of room

// Each test starts with a range of 0 to 100, the position at 50 and no page size. With 100 pixels
// of room for the thumb, one pixel of travel equals one position, which keeps the expected numbers
// easy to follow.
class ScrollTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeReportingParent();
        bar_ = CreateWindowExW(0, WC_SCROLLBARW, u"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, kBarWidth, 17, parent_,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 100, 0, 50, 0};
        SendMessageW(bar_, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
        ControlReports().clear();
    }
    void TearDown() override { machine::DestroyThreadWindows(); }
    // Takes the reports as well as returning them, so each call covers what came since the last
    // one. A bare call is used to throw away reports a test does not care about.
    std::vector<std::pair<UINT, int>> Reports() {
        std::vector<std::pair<UINT, int>> codes;
        for (const auto& report : ControlReports()) codes.push_back({report.code, report.value});
        ControlReports().clear();
        return codes;
    }
    HWND parent_ = nullptr;
    HWND bar_ = nullptr;
};

TEST_F(ScrollTrackingTest, ScrollInformationFollowsItsMask) {
    // The fields start at zero, so the 100 and 50 read below can have come from the bar alone.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(bar_, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 100);
    EXPECT_EQ(info.nPos, 50);
    EXPECT_EQ(info.nTrackPos, 50) << "no drag: the position";
    // SIF_RANGE alone leaves the position out of the request, yet 50 does not fit into 10 to 20
    // and becomes 20.
    SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 10, 20, 0, 0, 0};
    EXPECT_EQ(SendMessageW(bar_, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&range)), 20)
        << "the position, pulled into the new range";
    // cbSize must be filled in by the caller; a size of 0 makes the request fail even with a valid
    // mask.
    SCROLLINFO wrongSize{0, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SendMessageW(bar_, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&wrongSize)));
    EXPECT_TRUE(SendMessageW(bar_, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0));
    EXPECT_EQ(machine::ScrollBarArrows(bar_), ESB_DISABLE_BOTH);
    EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), 17);
}

TEST_F(ScrollTrackingTest, APressScrollsOnceAndTheReleaseEndsTheTracking) {
    struct Press {
        int x;
        std::vector<std::pair<UINT, int>> told;
    };
    // The left arrow takes 17 pixels and position 50 of 100 lies halfway along the 100 pixels of
    // room, so the thumb covers 67 to 83.
    const int thumb = 17 + 100 * 50 / 100;  // the thumb's left edge at position 50
    // In a bar 151 wide, x = 2 and x = 149 hit the arrows, 20 lies between the left arrow and the
    // thumb, and 89 lies just past the thumb. The position stays at 50 between presses, so the
    // thumb is in the same place for all four.
    const Press presses[] = {
        {2, {{SB_LINELEFT, 0}, {SB_ENDSCROLL, 0}}},
        {kBarWidth - 2, {{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}},
        {20, {{SB_PAGELEFT, 0}, {SB_ENDSCROLL, 0}}},
        {thumb + 17 + 5, {{SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}}},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.x);
        // The release is queued before the press is sent, because the press does not return until
        // its tracking loop has taken a release.
        PostMessageW(bar_, WM_LBUTTONUP, 0, MAKELPARAM(press.x, 5));
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, 5));
        EXPECT_EQ(Reports(), press.told);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // The thumb is dragged 20 pixels: 20 positions of the 100-pixel room.
    PostMessageW(bar_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb + 25, 5));
    PostMessageW(bar_, WM_LBUTTONUP, 0, MAKELPARAM(thumb + 25, 5));
    // The thumb is gripped 5 pixels inside its edge and the queued move is to 25 pixels, so the
    // travel is 20 and the position 50 + 20 = 70. The two thumb codes carry that position, while
    // the end code carries 0.
    SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb + 5, 5));
    const std::vector<std::pair<UINT, int>> dragged = {{SB_THUMBTRACK, 70}, {SB_THUMBPOSITION, 70}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(), dragged);
}

// The press is held for 650 ms of a clock the tracking loop itself moves on: the arrow scrolls at
// once, after 400 ms, and at 500 and 600 ms.
TEST_F(ScrollTrackingTest, TheTrackingRepeatsWhileHeldAndEndsOnCaptureLossOrQuit) {
    // A timer procedure is a plain function pointer, so the lambdas cannot capture the bar and
    // reach it through this static instead.
    static HWND s_bar = nullptr;
    s_bar = bar_;
    {
        const test::LoopDrivenClock clock;
        // 650 ms falls between the repeat at 600 and the one due at 700, which leaves exactly four
        // line scrolls. The timer would fire again each period, so the procedure removes it first.
        SetTimer(nullptr, 0, 650, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            test::LoopDrivenClock::Stop();
            PostMessageW(s_bar, WM_LBUTTONUP, 0, 0);
        });
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    }
    int lines = 0;
    // Counts the line scrolls alone, since the same list also holds the closing SB_ENDSCROLL.
    for (const auto& [code, value] : Reports()) lines += code == SB_LINELEFT;
    EXPECT_EQ(lines, 4) << "at once, after 400 ms, then every 100 ms";

    // Another window takes the capture.
    {
        const test::LoopDrivenClock clock;
        // At 20 ms the first repeat, due after 400 ms, is still far off. No release is posted in
        // this part, so the loss of the capture is what has to end the tracking.
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            test::LoopDrivenClock::Stop();
            SetCapture(GetParent(s_bar));
        });
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    }
    EXPECT_EQ(GetCapture(), parent_) << "the tracking ended and left the capture alone";
    // Gives back the capture the timer took for the parent and drops this part's reports, so the
    // quit case starts from a clean state.
    ReleaseCapture();
    Reports();

    // WM_QUIT ends it and is posted again for the thread's own loop.
    PostQuitMessage(4);
    // No release is queued here either: the pending WM_QUIT is what lets this call return. The
    // scroll on pressing and the closing SB_ENDSCROLL are still reported.
    SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    MSG quit{};
    // The filter admits WM_QUIT alone, and the exit code 4 must have survived being taken and
    // posted again.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 4u);
    const std::vector<std::pair<UINT, int>> once = {{SB_LINELEFT, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(), once);
}

TEST(MessageLoop, TimersArriveAsMessagesAndNothingToWaitForIsAnError) {
    // Fixes the clock at a known tick, so the timer comes due when AdvanceClock says so. The last
    // line of the test must return to the real clock, or later tests would inherit the fixed one.
    machine::SetTickCount(1000);
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    MSG message{};
    EXPECT_FALSE(WaitMessage()) << "no message and no timer: nothing can arrive";
    // -1 is the error answer of GetMessageW, distinct from the 0 that means WM_QUIT. A loop that
    // tests just for non-zero would take it for a message.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), -1);
    SetTimer(window, 5, 100, nullptr);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "not due yet";
    machine::AdvanceClock(100);
    // The timer is due by now, but its message lies outside the filter. Looking past it must not
    // use it up, as the next call still has to receive it.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE)) << "filtered out";
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "taken: its period starts again";
    PostMessageW(window, WM_USER, 1, 2);
    PostQuitMessage(6);
    // The message posted before the quit request is delivered first, and then WM_QUIT makes the
    // next call answer 0 with exit code 6.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 6u);
    KillTimer(window, 5);
    DestroyWindow(window);
    machine::UseRealClock();
}

TEST(WindowClasses, SystemClassesAreFoundWithoutAnInstance) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // The lower-case name shows that class look-ups ignore case.
    EXPECT_TRUE(GetClassInfoExW(nullptr, u"button", &info));
    EXPECT_NE(info.lpfnWndProc, nullptr);
    EXPECT_FALSE(GetClassInfoExW(nullptr, u"NoSuchClass", &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    // Identical in effect to the first look-up except that cbSize is left at 0, which is enough to
    // make it fail.
    WNDCLASSEXW unsized{};
    EXPECT_FALSE(GetClassInfoExW(nullptr, u"Button", &unsized));
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    WCHAR name[4] = {};
    // Four characters of buffer hold three and the terminator. The name comes back in the class's
    // own spelling, "Edi", although the window was created with "EDIT".
    EXPECT_EQ(GetClassNameW(edit, name, 4), 3);
    EXPECT_EQ(std::u16string(name), u"Edi") << "cut to the buffer";
    EXPECT_EQ(GetClassNameW(nullptr, name, 4), 0);
    DestroyWindow(edit);
}

}  // namespace
}  // namespace tavl
