// List boxes and combo boxes: the LB_ and CB_ messages over one item list, sorted and owner-drawn
// lists, and what a user's choice tells the parent.
#include <gtest/gtest.h>

#include "../control_test_helpers.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/windows/window_placement.h"

namespace tavl {
namespace {

using test::MakeChild;
using test::MakeReportingParent;

// Runs the same checks against a list box and a combo box, with the bool parameter choosing the
// window class, the styles and the message numbers. The fixture's parent comes from
// MakeReportingParent, so tests send messages or simulate a user's choice and then read what the
// parent was told through ControlReports and ReportedCodes. Separate tests outside the fixture
// cover item measuring with a parent procedure of their own, and the text, drop-down reports and
// height that belong to combo boxes alone. Windows are destroyed at the end of each test, by
// TearDown or by the test's last line.
class ListControlTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        parent_ = MakeReportingParent();
        combo_ = GetParam();
    }
    // Googletest calls this after a failed ASSERT too, so a test that stops early still gives up
    // its windows before the next one starts.
    void TearDown() override { machine::DestroyThreadWindows(); }

    // The caller passes just the extra style. LBS_NOTIFY has to be added for the list box, because
    // without it a list box sends no LBN_SELCHANGE and the test of a user's choice would see no
    // report.
    HWND Make(DWORD style) {
        return MakeChild(combo_ ? WC_COMBOBOXW : WC_LISTBOXW, style | (combo_ ? CBS_DROPDOWNLIST : LBS_NOTIFY), parent_, 7);
    }
    // The message of either class for one operation.
    UINT M(UINT listMessage, UINT comboMessage) const { return combo_ ? comboMessage : listMessage; }
    LRESULT Add(HWND control, const char16_t* text) {
        return SendMessageW(control, M(LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(text));
    }
    // LB_ERR and CB_ERR are both -1, so one negative check covers both classes. The message
    // carries no buffer size, so items read here must stay under 64 characters including the
    // terminator.
    std::u16string Text(HWND control, int index) {
        WCHAR buffer[64] = {};
        if (SendMessageW(control, M(LB_GETTEXT, CB_GETLBTEXT), static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(buffer)) < 0) {
            return u"<error>";
        }
        return buffer;
    }

    HWND parent_ = nullptr;
    bool combo_ = false;
};

// The steps share one control and build on each other, so adding, removing or reordering a row
// changes the indices and counts that later rows expect.
TEST_P(ListControlTest, MessagesOfTheItemList) {
    HWND control = Make(0);
    ASSERT_NE(control, nullptr);
    const LPARAM kData = 0x1234;
    // One operation in both message dialects. The arguments and the expected result are shared,
    // which works because the two classes answer these messages alike.
    struct Step {
        const char* what;
        UINT listMessage, comboMessage;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // After the four accepted inserts the list is A3, A4, Letter, B5. The wrapping search starts
    // after index 2, passes B5 and comes round to A3 at 0. Deleting A3 moves the selected Letter
    // from 2 to 1, and selecting by "B" then finds B5 at 2. The delete messages answer the number
    // of items left, hence 3 and then 2.
    const Step steps[] = {
        {"add A4", LB_ADDSTRING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"), 0},
        {"add Letter", LB_ADDSTRING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Letter"), 1},
        {"insert A3 first", LB_INSERTSTRING, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"A3"), 0},
        {"insert at end", LB_INSERTSTRING, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"B5"), 3},
        {"insert past end", LB_INSERTSTRING, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x"), -1},
        {"count", LB_GETCOUNT, CB_GETCOUNT, 0, 0, 4},
        {"no selection yet", LB_GETCURSEL, CB_GETCURSEL, 0, 0, -1},
        {"select 2", LB_SETCURSEL, CB_SETCURSEL, 2, 0, 2},
        {"selection", LB_GETCURSEL, CB_GETCURSEL, 0, 0, 2},
        {"text length", LB_GETTEXTLEN, CB_GETLBTEXTLEN, 2, 0, 6},
        {"length past end", LB_GETTEXTLEN, CB_GETLBTEXTLEN, 4, 0, -1},
        {"set data", LB_SETITEMDATA, CB_SETITEMDATA, 1, kData, TRUE},
        {"get data", LB_GETITEMDATA, CB_GETITEMDATA, 1, 0, kData},
        {"find prefix, any case", LB_FINDSTRING, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"let"), 2},
        {"find prefix wraps", LB_FINDSTRING, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"a"), 0},
        {"exact needs the whole text", LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"let"), -1},
        {"exact", LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"b5"), 3},
        {"delete before the selection", LB_DELETESTRING, CB_DELETESTRING, 0, 0, 3},
        {"selection follows", LB_GETCURSEL, CB_GETCURSEL, 0, 0, 1},
        {"select string", LB_SELECTSTRING, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"B"), 2},
        {"delete the selection", LB_DELETESTRING, CB_DELETESTRING, 2, 0, 2},
        {"selection gone", LB_GETCURSEL, CB_GETCURSEL, 0, 0, -1},
        {"-1 clears and answers the error", LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(-1), 0, -1},
        {"reset", LB_RESETCONTENT, CB_RESETCONTENT, 0, 0, 0},
        {"empty", LB_GETCOUNT, CB_GETCOUNT, 0, 0, 0},
    };
    for (const Step& step : steps) {
        // The label is streamed into the failure text, since all rows fail on this same line and
        // would otherwise be hard to tell apart.
        EXPECT_EQ(SendMessageW(control, M(step.listMessage, step.comboMessage), step.wParam, step.lParam), step.expected)
            << step.what;
    }
    EXPECT_TRUE(test::ControlReports().empty()) << "messages from the program notify nobody";
}

// Sorting ignores case: "a4" goes before "Letter", and "B5" lands between them at 1. By plain
// character codes "B5" would come before "a4" and get 0.
TEST_P(ListControlTest, SortedListsInsertInOrderButInsertStringDoesNot) {
    HWND control = Make(combo_ ? CBS_SORT : LBS_SORT);
    EXPECT_EQ(Add(control, u"Letter"), 0);
    EXPECT_EQ(Add(control, u"a4"), 0);
    EXPECT_EQ(Add(control, u"B5"), 1);
    // An explicit index overrides the sort style, so Z stays at 0 and the list becomes Z, a4, B5,
    // Letter.
    SendMessageW(control, M(LB_INSERTSTRING, CB_INSERTSTRING), 0, reinterpret_cast<LPARAM>(u"Z"));
    EXPECT_EQ(Text(control, 0), u"Z");
    EXPECT_EQ(Text(control, 1), u"a4");
    EXPECT_EQ(Text(control, 3), u"Letter");
}

// Without LBS_HASSTRINGS or CBS_HASSTRINGS the lParam of an add is the item's data and not a text
// pointer. The values 0x51 and 0x52 are no valid addresses, so a control that tried to read them
// as strings would crash here.
TEST_P(ListControlTest, OwnerDrawnListsWithoutStringsKeepData) {
    HWND control = Make(combo_ ? CBS_OWNERDRAWFIXED : LBS_OWNERDRAWFIXED);
    EXPECT_EQ(Add(control, reinterpret_cast<const char16_t*>(0x51)), 0);
    EXPECT_EQ(Add(control, reinterpret_cast<const char16_t*>(0x52)), 1);
    EXPECT_EQ(SendMessageW(control, M(LB_GETITEMDATA, CB_GETITEMDATA), 1, 0), 0x52);
    // In such a list the exact search compares the data value itself, so 0x52 is found at index 1.
    EXPECT_EQ(SendMessageW(control, M(LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT), static_cast<WPARAM>(-1), 0x52), 1);
}

// Covers an accepted choice first and then two refused ones, which must leave the selection where
// the accepted one put it.
TEST_P(ListControlTest, AUsersChoiceNotifiesTheParent) {
    HWND control = Make(0);
    Add(control, u"A4");
    Add(control, u"Letter");
    ASSERT_TRUE(machine::ChooseListItem(control, 1));
    EXPECT_EQ(SendMessageW(control, M(LB_GETCURSEL, CB_GETCURSEL), 0, 0), 1);
    // The order matters as well as the set: a combo box reports opening, acceptance and closing
    // before the changed selection, while a list box has the one change to report.
    const std::vector<UINT> expected = combo_ ? std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}
                                              : std::vector<UINT>{LBN_SELCHANGE};
    EXPECT_EQ(test::ReportedCodes(), expected);
    EXPECT_EQ(test::ControlReports().back().control, control);
    EXPECT_FALSE(machine::ChooseListItem(control, 2)) << "no such item";
    EnableWindow(control, FALSE);
    EXPECT_FALSE(machine::ChooseListItem(control, 0)) << "a disabled control takes no choice";
    // Still 1 after both refusals: index 2 is past the two items, and index 0 was tried while the
    // control was disabled.
    EXPECT_EQ(SendMessageW(control, M(LB_GETCURSEL, CB_GETCURSEL), 0, 0), 1);
}

// A parent that makes every owner-drawn item 40 pixels high and keeps what it was asked.
MEASUREITEMSTRUCT g_measured{};
// A global outlives the test that used it, so the test sets the count back to zero before creating
// its controls.
int g_measureCalls = 0;
// Stands in as the window procedure of the parent. Messages other than WM_MEASUREITEM go to
// DefWindowProcW, which window creation itself depends on.
LRESULT MeasuringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_MEASUREITEM) return DefWindowProcW(window, message, wParam, lParam);
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Copied before the height is filled in, so g_measured shows the request as the control sent
    // it. The pointer is good just for the duration of the message, so the struct is kept by
    // value.
    g_measured = *measure;
    ++g_measureCalls;
    measure->itemHeight = 40;
    return TRUE;
}

// The question is asked while the list box is being created, so the parent must already have its
// measuring procedure by then. That is why this test registers a class of its own instead of using
// the reporting parent.
TEST(OwnerDrawnListBox, AsksItsParentForTheItemHeightWhenMade) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MeasuringParent;
    windowClass.lpszClassName = u"TavlMeasuringParent";
    RegisterClassExW(&windowClass);
    HWND parent = CreateWindowExW(0, u"TavlMeasuringParent", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    g_measureCalls = 0;
    // The control case: the same parent and class without the owner-draw style, which must neither
    // ask nor end up with the parent's height of 40.
    HWND plain = test::MakeChild(WC_LISTBOXW, LBS_NOTIFY, parent, 8);
    EXPECT_EQ(g_measureCalls, 0) << "a list that draws its own items asks nothing";
    EXPECT_NE(SendMessageW(plain, LB_GETITEMHEIGHT, 0, 0), 40);
    HWND drawn = test::MakeChild(WC_LISTBOXW, LBS_OWNERDRAWFIXED | LBS_NOTIFY, parent, 9);
    EXPECT_EQ(g_measureCalls, 1);
    EXPECT_EQ(g_measured.CtlType, ODT_LISTBOX);
    EXPECT_EQ(g_measured.CtlID, 9u);
    // A fixed-height list asks once for all its items, before it has any, so the item number is 0.
    EXPECT_EQ(g_measured.itemID, 0u);
    EXPECT_EQ(SendMessageW(drawn, LB_GETITEMHEIGHT, 0, 0), 40);
    machine::DestroyThreadWindows();
}

// Bool() yields false and then true. The lambda turns them into the test name suffixes ListBox and
// ComboBox, so a failure names the class instead of an index.
INSTANTIATE_TEST_SUITE_P(BothClasses, ListControlTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ComboBox" : "ListBox"; });

// Follows one combo box through a valid selection, an index past the end, and opening and closing
// by message. Selecting by message changes the text but adds nothing to the codes compared at the
// end.
TEST(ComboBoxTest, TheTextFollowsTheSelectionAndTheDropDownReportsOpening) {
    HWND parent = MakeReportingParent();
    HWND combo = MakeChild(WC_COMBOBOXW, CBS_DROPDOWNLIST, parent, 3);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Portrait"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Landscape"));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    WCHAR text[32] = {};
    GetWindowTextW(combo, text, 32);
    EXPECT_EQ(std::u16string(text), u"Landscape");
    // With two items, index 5 is an error that also has an effect: the former selection of 1 is
    // dropped, and the window text goes with it.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "an index past the end clears a combo box";
    EXPECT_EQ(GetWindowTextLengthW(combo), 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Opening a list that is already open must be silent, so the codes below hold one CBN_DROPDOWN
    // for two requests.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(test::ReportedCodes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
    machine::DestroyThreadWindows();
}


// A closed drop-down combo box is as tall as its selection field with its frame (13 + 2 x 3); the
// height it is given, when made or moved, is its dropped list's. A simple combo box keeps its height.
TEST(ComboBoxHeight, ADropDownComboIsItsSelectionFieldTall) {
    HWND parent = test::MakeReportingParent();
    // The three heights are checked in this order on one window, each after the step that may
    // change it.
    struct Case {
        DWORD style;
        LONG closed;  // the window's height after each step
        LONG resized;
        LONG refielded;  // after CB_SETITEMHEIGHT(-1, 20)
    };
    // The drop-down styles stay at 13 + 6 = 19 whether given 100 or 80, and a 20 pixel field makes
    // them 20 + 6 = 26. The simple style takes the 100 and 80 as given and ignores the field
    // height.
    const Case cases[] = {
        {CBS_DROPDOWNLIST, 19, 19, 26},
        {CBS_DROPDOWN, 19, 19, 26},
        {CBS_SIMPLE, 100, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND combo = CreateWindowExW(0, WC_COMBOBOXW, u"", c.style | WS_CHILD | WS_VISIBLE, 7, 175, 110, 100, parent,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        RECT rect{};
        RECT dropped{};
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.closed);
        ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
        EXPECT_EQ(dropped.top, rect.top);
        // The height passed at creation is not lost for the closed styles: it comes back as the
        // height of the dropped rectangle, which starts at the window's own top.
        EXPECT_EQ(dropped.bottom - dropped.top, 100);
        // Moving to a height of 80 has to change the dropped rectangle for all three styles,
        // though the closed window itself follows just for CBS_SIMPLE.
        MoveWindow(combo, 7, 175, 110, 80, FALSE);
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.resized);
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.bottom - dropped.top, 80);
        // An index of -1 addresses the selection field; other indices would address the items of
        // the list.
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20);
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.refielded);
    }
    machine::DestroyThreadWindows();
}

}  // namespace
}  // namespace tavl
