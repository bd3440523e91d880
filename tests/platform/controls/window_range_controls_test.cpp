// Scroll bars, track bars, up-down controls and tab controls: their messages, default ranges and
// what a user's action tells the parent.
#include <gtest/gtest.h>

#include <span>

#include "../control_test_helpers.h"
#include "platform/windows/user_input_control.h"

namespace tavl {
namespace {

using test::ControlReports;
using test::MakeChild;
using test::MakeReportingParent;
using test::MessageStep;
using test::RunMessageSteps;

// Checks four range and paging controls against a parent that records what it is told. Each test
// creates its control under the fixture's parent, exercises the messages a program sends, and then
// simulates a user's action and compares the recorded reports. Where a control asks before it
// moves, NotifyAnswer sets the parent's reply, and a non-zero one must stop the change.
class RangeControlTest : public ::testing::Test {
protected:
    void SetUp() override { parent_ = MakeReportingParent(); }
    void TearDown() override { machine::DestroyThreadWindows(); }
    HWND parent_ = nullptr;
};

TEST_F(RangeControlTest, ScrollBarMessages) {
    HWND bar = MakeChild(WC_SCROLLBARW, SBS_HORZ, parent_, 4);
    // Setting a position or range answers the position held before, so each row also verifies the
    // one above. Setting 500 answers 60 and stores 100, and the range 0 to 10 answers 100 and
    // pulls the position to 10.
    const MessageStep steps[] = {
        {"default position", SBM_GETPOS, 0, 0, 0},
        {"set inside the default 0-100", SBM_SETPOS, 60, TRUE, 0},
        {"set past the end is clamped", SBM_SETPOS, 500, TRUE, 60},
        {"clamped", SBM_GETPOS, 0, 0, 100},
        {"a smaller range moves the position", SBM_SETRANGE, 0, 10, 100},
        {"moved", SBM_GETPOS, 0, 0, 10},
    };
    RunMessageSteps(bar, steps);
    int minimum = -1, maximum = -1;
    ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 10);
    // Answers 10, the position left by the last step of the table, and stores 3 for the checks
    // that follow.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 3, TRUE), 10);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    EXPECT_EQ(GetScrollPos(bar, SB_VERT), 0) << "only scroll-bar controls exist";

    // One user scroll makes two reports, the action and then SB_ENDSCROLL. The position stays 3
    // because this parent records the request without acting on it.
    ASSERT_TRUE(machine::Scroll(bar, SB_LINERIGHT, 0));
    ASSERT_EQ(ControlReports().size(), 2u);
    EXPECT_EQ(ControlReports()[0].message, WM_HSCROLL);
    EXPECT_EQ(ControlReports()[0].code, static_cast<UINT>(SB_LINERIGHT));
    EXPECT_EQ(ControlReports()[1].code, static_cast<UINT>(SB_ENDSCROLL));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3) << "the parent moves the bar, not the user";
}

TEST_F(RangeControlTest, TrackBarMovesThenReports) {
    HWND slider = MakeChild(TRACKBAR_CLASSW, TBS_VERT, parent_, 5);
    // The range travels as two 16-bit halves of one value, so the -10 read back shows that the
    // sign survives. The last two rows reveal the defaults, a page of 20 and a line of 1.
    const MessageStep steps[] = {
        {"default maximum", TBM_GETRANGEMAX, 0, 0, 100},
        {"set range -10..10", TBM_SETRANGE, TRUE, MAKELPARAM(-10, 10), 0},
        {"minimum", TBM_GETRANGEMIN, 0, 0, -10},
        {"set position", TBM_SETPOS, TRUE, 4, 0},
        {"position", TBM_GETPOS, 0, 0, 4},
        {"page size answers the one before", TBM_SETPAGESIZE, 0, 5, 20},
        {"line size answers the one before", TBM_SETLINESIZE, 0, 2, 1},
    };
    RunMessageSteps(slider, steps);
    // The request for 50 is cut to the maximum of 10. Unlike the scroll bar, the slider has
    // already moved when it reports, so the message carries the new position, and TBS_VERT makes
    // it WM_VSCROLL.
    ASSERT_TRUE(machine::MoveTrackBar(slider, 50));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 10);
    ASSERT_EQ(ControlReports().size(), 2u);
    EXPECT_EQ(ControlReports()[0].message, WM_VSCROLL);
    EXPECT_EQ(ControlReports()[0].code, static_cast<UINT>(TB_THUMBPOSITION));
    EXPECT_EQ(ControlReports()[0].value, 10);
    EXPECT_EQ(ControlReports()[1].code, static_cast<UINT>(TB_ENDTRACK));
}

TEST_F(RangeControlTest, UpDownAsksTheParentBeforeMoving) {
    HWND spin = MakeChild(UPDOWN_CLASSW, 0, parent_, 6);
    // The answer packs the maximum in the low word and the minimum in the high word. The default
    // range is upside down, with a minimum of 100 above a maximum of 0.
    LRESULT range = SendMessageW(spin, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(range), 0) << "maximum";
    EXPECT_EQ(HIWORD(range), 100) << "minimum";
    SendMessageW(spin, UDM_SETRANGE32, 1, 9);
    // The position was 0 until the range 1 to 9 raised it to 1, which is the former value answered
    // here while 8 is stored.
    EXPECT_EQ(SendMessageW(spin, UDM_SETPOS32, 0, 8), 1) << "the position before, pulled into the range";
    ASSERT_TRUE(machine::ClickUpDown(spin, 1));
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 9);
    // The question comes first, as UDN_DELTAPOS, and the scroll reports follow once the position
    // has gone from 8 to 9.
    EXPECT_EQ(test::ReportedCodes(), (std::vector<UINT>{UDN_DELTAPOS, SB_THUMBPOSITION, SB_ENDSCROLL}));
    ASSERT_TRUE(machine::ClickUpDown(spin, 1));
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 9) << "kept at the maximum";

    // Drops the reports of the two earlier clicks, so the last comparison sees the refused click
    // alone: the question and no scroll messages after it.
    ControlReports().clear();
    test::NotifyAnswer() = TRUE;
    ASSERT_TRUE(machine::ClickUpDown(spin, -1));
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 9) << "the parent refused";
    EXPECT_EQ(test::ReportedCodes(), (std::vector<UINT>{UDN_DELTAPOS}));
}

TEST_F(RangeControlTest, TabControlItemsAndAUsersClick) {
    HWND tabs = MakeChild(WC_TABCONTROLW, 0, parent_, 8);
    const char16_t* titles[] = {u"Setup", u"Paper", u"Layout"};
    for (int i = 0; i < 3; ++i) {
        // pszText is a pointer to writable text, so the constant title is copied into a string
        // that lives until the insert has returned.
        std::u16string title = titles[i];
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = title.data();
        // Data of 100 + i makes each tab recognisable: reading tab 1 below must give 101.
        item.lParam = 100 + i;
        EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
    }
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    // The first tab inserted becomes the current one without being selected. TCM_SETCURSEL answers
    // the former index, which is why selecting 2 gives 0.
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 0);
    WCHAR text[8] = {};
    TCITEMW read{};
    read.mask = TCIF_TEXT | TCIF_PARAM;
    read.pszText = text;
    read.cchTextMax = 4;
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(std::u16string(text), u"Pap") << "cut to cchTextMax - 1";
    EXPECT_EQ(read.lParam, 101);
    EXPECT_TRUE(ControlReports().empty());

    ASSERT_TRUE(machine::SelectTab(tabs, 1));
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(test::ReportedCodes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    test::NotifyAnswer() = TRUE;
    // The simulated click succeeds as an action even though the parent refuses the change, so the
    // current tab has to be checked separately and is still 1.
    ASSERT_TRUE(machine::SelectTab(tabs, 0));
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1) << "TCN_SELCHANGING answered non-zero";
}

}  // namespace
}  // namespace tavl
