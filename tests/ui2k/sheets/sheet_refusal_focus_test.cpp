// Where the focus goes after a change the model refuses, on a page without a preset choice: the
// user of the device sheet picks another paper for tray 1, the model's alert asks, the user answers
// Cancel, and the focus is back on the combo whose change was refused, ready for another choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

using test::kTray1PaperCombo;

// This machine's copy of the model description offers a paper for tray 1 (unless the model does)
// and, while the second tray is installed (as the sample printer comes), asks OK or Cancel before
// tray 1's paper changes.
constexpr char kTray1PaperChoice[] =
    "\r\n*OpenUI *TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1: PickOne\r\n"
    "*TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1 IDS_PAPERSIZE_A4: \"\"\r\n"
    "*TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1 IDS_PAPERSIZE_LETTER: \"\"\r\n"
    "*DefaultTPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1: IDS_PAPERSIZE_A4\r\n"
    "*CloseUI: *TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1\r\n";
constexpr char kTray1PaperAlert[] =
    "\r\n*Judge 950=Tray2Fitted: TPD_Option1Step\r\n"
    "*Alert 11=Tray1Alert: { Tray2Fitted TPD_DuplexOnMessage MB_ICONEXCLAMATION MB_OKCANCEL AlertOkApply NULL }\r\n"
    "*Exclusive: { {TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1 NULL NULL NULL Tray1Alert NULL NULL} }\r\n";

class SheetRefusalFocus : public test::SamplePrinter {
protected:
    void SetUp() override {
        test::SamplePrinter::SetUp();
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        if (!ModelNames("*OpenUI *TPD_IDC_OPTION_CHOICE_PAPERSIZE_TRAY1")) {
            ASSERT_TRUE(AddToTheModel(kTray1PaperChoice));
        }
        ASSERT_TRUE(AddToTheModel(kTray1PaperAlert));
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        test::SamplePrinter::TearDown();
    }
};

TEST_F(SheetRefusalFocus, AfterARefusedChangeTheFocusIsBackOnTheControl) {
    HWND combo = nullptr;
    HWND focusAfter = reinterpret_cast<HWND>(1);
    LRESULT shownBefore = -1, shownAfter = -1;
    EXPECT_EQ(RunDeviceSheet({[&](HWND sheet) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        combo = GetDlgItem(page, kTray1PaperCombo);
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
        // The first choice is kept (OK), the second refused (Cancel).
        machine::ClearMessageBoxes();
        machine::ScriptMessageBoxAnswers({IDOK, IDCANCEL});
        ASSERT_TRUE(machine::ChooseListItem(combo, 0));
        machine::PumpMessages();
        shownBefore = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        ASSERT_TRUE(machine::ChooseListItem(combo, 1));
        machine::PumpMessages();
        focusAfter = GetFocus();
        shownAfter = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }}),
              CPSUI_OK);
    const std::vector<machine::MessageBoxRecord> boxes = machine::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "the model's alert asked at each choice";
    EXPECT_EQ(boxes[1].answer, IDCANCEL);
    EXPECT_EQ(shownBefore, 0);
    EXPECT_EQ(shownAfter, shownBefore) << "the second change was refused";
    EXPECT_EQ(focusAfter, combo);
}

}  // namespace
}  // namespace tavl
