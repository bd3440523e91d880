// The control kind table and the framework that attaches a control window to its kind and routes the
// page's messages to it.
#include <gtest/gtest.h>

#include "common/availability/control_state.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_controls.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

// One expected row of the kind table. The rows are filled by position, so the field order here
// must match the order of the initialisers; a null handler means the kind must have none for that
// step.
struct KindRow {
    uint16_t kind;
    ControlActivateProc activate;
    ControlInitProc init;
    ControlRefreshProc refresh;
    ControlCommandProc command;
    ControlMessageProc message;
    WNDPROC windowProc;
};

// Nulls are compared as strictly as real handlers, so a handler added to a kind that should have
// none fails here as well. The utility button is the one row with its own window procedure; the
// other rows expect ControlSubclassProc.
TEST(ControlKindTable, RepresentativeKindsCarryTheirFamilyHandlers) {
    const KindRow rows[] = {
        {kKindValueText101, nullptr, nullptr, RefreshValueText, nullptr, nullptr, ControlSubclassProc},
        {kKindPicture, StepPictureOption, nullptr, InvalidatePictureControl, nullptr, nullptr, ControlSubclassProc},
        {kKindUtilityButton, nullptr, InitUtilityButton, RefreshValueText, RunButtonItem, ButtonMessage, ButtonControlProc},
        {kKindRadioButton, SelectRadioButton, nullptr, ShowButtonCheck, CheckStateChanged, nullptr, ControlSubclassProc},
        {kKindListBox, nullptr, FillListControl, SelectListValue, ListSelectionChanged, nullptr, ControlSubclassProc},
        {kKindComboBox, nullptr, FillComboControl, SelectComboValue, ComboSelectionChanged, nullptr, ControlSubclassProc},
        {kKindPictureList, nullptr, FillListControl, nullptr, ListSelectionChanged, PictureListMessage, ControlSubclassProc},
        {kKindPictureCombo, nullptr, FillComboControl, SelectPictureComboValue, ComboSelectionChanged, PictureComboMessage, ControlSubclassProc},
        {kKindPresetList, nullptr, FillPresetList, nullptr, PresetSelectionChanged, PresetListMessage, ControlSubclassProc},
        {kKindNumericEdit, nullptr, InitNumericEdit, ShowEditNumber, StoreEditNumber, NumericEditMessage, ControlSubclassProc},
        {kKindSlider, nullptr, InitScrollBar, ShowSliderPosition, nullptr, HandleSliderMessage, ControlSubclassProc},
        {kKindSettingsTree, nullptr, FillSettingsTree, nullptr, nullptr, SettingsTreeMessage, ControlSubclassProc},
    };
    for (const KindRow& row : rows) {
        // The rows share the same checks, so the trace is what tells which kind failed.
        SCOPED_TRACE(row.kind);
        const ControlKind* kind = FindControlKind(row.kind);
        // This is fatal because the pointer is read just below; the rows after a missing kind are
        // then not checked.
        ASSERT_NE(kind, nullptr);
        // Guards against a lookup that lands on a neighbouring entry, whose handlers might partly
        // agree.
        EXPECT_EQ(kind->kind, row.kind);
        EXPECT_EQ(kind->OnActivate, row.activate);
        EXPECT_EQ(kind->OnInit, row.init);
        EXPECT_EQ(kind->OnRefresh, row.refresh);
        EXPECT_EQ(kind->OnCommand, row.command);
        EXPECT_EQ(kind->OnMessage, row.message);
        EXPECT_EQ(kind->WindowProc, row.windowProc);
    }
}

TEST(ControlKindTable, KindsOutsideTheTableHaveNoHandlers) {
    // 0 and 0xFFFF are the two ends of the 16-bit range; the other numbers lie between them, so a
    // lookup that only tests the bounds of the table would not pass.
    for (uint16_t kind : {0, 7, 20, 86, 103, 106, 0xFFFF}) EXPECT_EQ(FindControlKind(kind), nullptr) << kind;
}

// The data pointer is untyped to its caller, so it is handed out only when the type asked for
// matches the type stored in the data itself.
TEST(ControlKindTable, KindDataIsGivenOnlyForItsType) {
    RuleMarkerData marker{kKindDataRuleMarker, 0, 1, 7005};
    ControlRecord control{};
    // The record has no kind data yet, which must answer null for a type that is otherwise valid.
    EXPECT_EQ(GetKindData(&control, kKindDataRuleMarker), nullptr);
    control.kindData = &marker;
    EXPECT_EQ(GetKindData(&control, kKindDataRuleMarker), &marker);
    // The same data asked for as tabs gives null, not a pointer that would be read with the wrong
    // layout.
    EXPECT_EQ(GetKindData(&control, kKindDataTabs), nullptr);
    EXPECT_EQ(GetKindData(nullptr, kKindDataRuleMarker), nullptr);
}

// The Layout page of the document sheet, attached as its page dialog attaches it.
class ControlFramework : public test::OpenPage {
protected:
    // The base fixture has to be set up before a page can be opened. A fatal failure here keeps
    // the test body from running, so the tests can use page_ without checking it.
    void SetUp() override {
        OpenPage::SetUp();
        ASSERT_NE(Open(kLayoutPage), nullptr);
    }
    static constexpr uint16_t kLayoutPage = 1003;
    static constexpr uint16_t kLayoutList = 2084;  // kind 47
};

// The control is already attached when the page opens, so the first checks look at the result of
// that attach and the later ones at a second call.
TEST_F(ControlFramework, AttachSubclassesOnceAndKeepsThePreviousProcedure) {
    ControlRecord& list = Control(kLayoutList);
    const LONG_PTR previous = list.previousWindowProc;
    ASSERT_NE(previous, 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(list.window, GWLP_WNDPROC)), ControlSubclassProc);
    // The window holds the plain address of its record, so the record must stay where it is for as
    // long as the window uses it.
    EXPECT_EQ(GetWindowLongPtrW(list.window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&list));
    // Attached again (a refill): the procedure is not wrapped a second time.
    AttachControl(context_, page_, &list);
    // If a second attach saved the current procedure again, this field would hold
    // ControlSubclassProc itself and the list box's own procedure would be lost.
    EXPECT_EQ(list.previousWindowProc, previous);
    // The subclassed list still answers its own messages.
    EXPECT_GT(SendMessageW(list.window, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ControlFramework, AKindOutsideTheTableKeepsItsOwnProcedure) {
    ControlRecord other{};
    // 103 is among the kinds the table test above expects to be missing.
    other.kind = 103;
    other.window = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD, 0, 0, 50, 50, page_->window, nullptr, nullptr, nullptr);
    const LONG_PTR own = GetWindowLongPtrW(other.window, GWLP_WNDPROC);
    // The answer is 0 and both window slots stay untouched, so the window never points to this
    // local record, which ends before its parent page does.
    EXPECT_EQ(AttachControl(context_, page_, &other), 0);
    EXPECT_EQ(other.previousWindowProc, 0);
    EXPECT_EQ(GetWindowLongPtrW(other.window, GWLP_WNDPROC), own);
    EXPECT_EQ(GetWindowLongPtrW(other.window, GWLP_USERDATA), 0);
}

// One real list stands in for each case: only the id and state in its record change, while its
// window stays the same. A handled message answers 1 and leaves its brush in the dialog's message
// result.
TEST_F(ControlFramework, HiddenControlsAndTheRightClickOnTheTreeGetNoMessages) {
    struct Case {
        uint16_t controlId;
        uint16_t state;
        UINT message;
        bool reachesKind;
    };
    const Case cases[] = {
        {kLayoutList, 0, WM_CTLCOLORLISTBOX, true},
        {kLayoutList, 1, WM_CTLCOLORLISTBOX, false},  // hidden
        {kLayoutList, static_cast<uint16_t>(1 << kControlHiddenShift), WM_CTLCOLORLISTBOX, true},  // greyed, not hidden
        {2001, 0, WM_RBUTTONDOWN, false},
    };
    ControlRecord& list = Control(kLayoutList);
    ASSERT_NE(list.setting, nullptr);
    // A brush of its own makes the greyed answer distinguishable from the stock white one. The
    // work area owns it; the handle taken below is only borrowed.
    context_->workArea->pageLayer.greyedBrush = OwnedBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    HBRUSH greyed = context_->workArea->pageLayer.greyedBrush.Get();
    const auto white = reinterpret_cast<LONG_PTR>(GetStockObject(WHITE_BRUSH));
    const uint16_t ownId = list.controlId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlId);
        list.controlId = c.controlId;
        list.state = c.state;
        // Cleared before each case, since the white brush left by the first case would otherwise
        // still be there for the hidden case, which expects 0.
        SetWindowLongPtrW(page_->window, DWLP_MSGRESULT, 0);
        const int answer = DispatchControlMessage(context_, page_, &list, c.message, 0,
                                                  reinterpret_cast<LPARAM>(list.window));
        EXPECT_EQ(answer, c.reachesKind ? 1 : 0);
        // State 0 expects white and a non-zero state the greyed brush, but this counts only for
        // cases that reach the kind; the others expect an untouched 0.
        const LONG_PTR brush = c.state != 0 ? reinterpret_cast<LONG_PTR>(greyed) : white;
        EXPECT_EQ(GetWindowLongPtrW(page_->window, DWLP_MSGRESULT), c.reachesKind ? brush : 0);
        // A brush answer never asks for a repaint.
        EXPECT_EQ(TakePaints(), 0);
    }
    // The list is a reference to the page's own record, so the borrowed id and state must not
    // outlive the loop.
    list.controlId = ownId;
    list.state = 0;
    context_->workArea->pageLayer.greyedBrush.Reset();
}

TEST_F(ControlFramework, ACommandReachesOnlyTheControlItNamesAndAHandledOneRepaintsThePage) {
    ControlRecord& list = Control(kLayoutList);
    // With two rows there is always a row other than the selected one to move to.
    ASSERT_GE(SendMessageW(list.window, LB_GETCOUNT, 0, 0), 2);
    // Picks a different row: a selection of 0 gives 1, while 3, or -1 for no selection, gives 0.
    const LRESULT other = SendMessageW(list.window, LB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
    // Setting the selection by message sends no LBN_SELCHANGE, so the notification has to be
    // passed in by hand below.
    SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(other), 0);
    TakePaints();
    // The low word names control 2086 while the record is that of 2084. The record must decline
    // it, although the notification code is one it handles.
    EXPECT_EQ(HandleControlCommand(context_, page_, &list, MAKEWPARAM(2086, LBN_SELCHANGE), 0), 0);
    EXPECT_EQ(TakePaints(), 0);
    EXPECT_EQ(HandleControlCommand(context_, page_, &list, MAKEWPARAM(kLayoutList, LBN_SELCHANGE), 0), 1);
    EXPECT_GE(TakePaints(), 1);  // the page's layout after the change may ask once more
}

}  // namespace
}  // namespace tavl
