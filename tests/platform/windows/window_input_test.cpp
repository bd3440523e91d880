// Keyboard focus, mouse capture and timers on the test clock.
#include <gtest/gtest.h>

#include "../control_test_helpers.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/user_input_control.h"

namespace tavl {
namespace {

using test::MakeChild;
using test::MakeReportingParent;

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeReportingParent();
        machine::SetTickCount(1000);
    }
    void TearDown() override {
        machine::DestroyThreadWindows();
        machine::UseRealClock();
    }
    HWND parent_ = nullptr;
};

TEST_F(WindowInputTest, FocusMovesWithNotificationsAndSkipsDisabledWindows) {
    HWND edit = MakeChild(u"Edit", 0, parent_, 1);
    HWND combo = MakeChild(WC_COMBOBOXW, CBS_DROPDOWNLIST, parent_, 2);
    EXPECT_EQ(SetFocus(edit), nullptr);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SetFocus(combo), edit);
    EXPECT_EQ(test::ReportedCodes(), (std::vector<UINT>{EN_SETFOCUS, EN_KILLFOCUS, CBN_SETFOCUS}));
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(machine::FocusControl(edit));
    EXPECT_EQ(GetFocus(), combo);
    DestroyWindow(combo);
    EXPECT_EQ(GetFocus(), nullptr) << "a destroyed window leaves no focus behind";
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowInputTest, CaptureTellsTheWindowLosingIt) {
    HWND first = MakeChild(u"Static", 0, parent_, 1);
    HWND second = MakeChild(u"Static", 0, parent_, 2);
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_EQ(GetCapture(), second);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

std::vector<UINT_PTR>& Fired() {
    static std::vector<UINT_PTR> fired;
    return fired;
}
void RecordTimer(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER) Fired().push_back(id);
}

TEST_F(WindowInputTest, TimersFireOnceDueWhenTheQueueIsPumped) {
    Fired().clear();
    HWND window = MakeChild(u"Static", 0, parent_, 1);
    ASSERT_EQ(SetTimer(window, 7, 100, RecordTimer), 7u);
    EXPECT_EQ(machine::PumpMessages(), 0u) << "not due yet";
    machine::AdvanceClock(99);
    EXPECT_EQ(machine::PumpMessages(), 0u);
    machine::AdvanceClock(1000);
    EXPECT_EQ(machine::PumpMessages(), 1u) << "one WM_TIMER however many periods passed";
    EXPECT_EQ(Fired(), (std::vector<UINT_PTR>{7}));
    machine::AdvanceClock(100);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_EQ(machine::PumpMessages(), 0u);
    EXPECT_FALSE(KillTimer(window, 7));

    SetTimer(window, 8, 50, RecordTimer);
    DestroyWindow(window);
    machine::AdvanceClock(100);
    EXPECT_EQ(machine::PumpMessages(), 0u) << "a destroyed window's timers are gone";
}

TEST_F(WindowInputTest, PostedMessagesComeBeforeTimers) {
    HWND target = MakeChild(u"Static", 0, parent_, 1);
    Fired().clear();
    SetTimer(target, 3, 10, RecordTimer);
    machine::AdvanceClock(10);
    PostMessageW(parent_, WM_COMMAND, MAKEWPARAM(1, 77), reinterpret_cast<LPARAM>(target));
    EXPECT_EQ(machine::PumpMessages(), 2u);
    ASSERT_EQ(test::ControlReports().size(), 1u);
    EXPECT_EQ(test::ControlReports()[0].code, 77u);
    EXPECT_EQ(Fired(), (std::vector<UINT_PTR>{3}));
}

}  // namespace
}  // namespace tavl
